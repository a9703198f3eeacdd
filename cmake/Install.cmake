# Installs both libraries, the public headers, a CMake package and a
# pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS qim ZodErudadIzeve EXPORT ZodErudadIzeveTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ZovIvidov ${PROJECT_SOURCE_DIR}/include/ZodErudadIzeve
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/framework/Qim
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")

set(ZOV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZodErudadIzeve)
install(EXPORT ZodErudadIzeveTargets NAMESPACE ZodErudadIzeve:: DESTINATION ${ZOV_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZodErudadIzeveConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZodErudadIzeveConfig.cmake INSTALL_DESTINATION ${ZOV_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZodErudadIzeveConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZodErudadIzeveConfig.cmake
  ${PROJECT_BINARY_DIR}/ZodErudadIzeveConfigVersion.cmake DESTINATION ${ZOV_CMAKE_DIR})

# The prefix is found from the .pc file's own place, so the install can move.
file(RELATIVE_PATH ZOV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/ZodErudadIzeve.pc.in ${PROJECT_BINARY_DIR}/ZodErudadIzeve.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ZodErudadIzeve.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
