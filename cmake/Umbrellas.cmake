# The umbrella headers ZovIvidov/ZovIvidov.h and ZodErudadIzeve/ZodErudadIzeve.h,
# generated from the rows of include/ZovIvidov/Types.def into
# ${ZOV_GENERATED_INCLUDE_DIR}: each includes the headers of its namespace's
# types (a nested type's is its owner's), the namespace's text functions and
# its headers of no type.
set(ZOV_TYPES_DEF ${PROJECT_SOURCE_DIR}/include/ZovIvidov/Types.def)
set(ZOV_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZOV_TYPES_DEF})

file(STRINGS ${ZOV_TYPES_DEF} zov_rows REGEX "^ZOV_TYPE\\(")
set(zov_namespaces "")
foreach(row IN LISTS zov_rows)
  if(NOT row MATCHES "^ZOV_TYPE\\( *([A-Za-z0-9_:]+) *, *([A-Za-z0-9_]+) *,")
    message(FATAL_ERROR "Types.def: cannot read the row: ${row}")
  endif()
  string(REPLACE "::" ";" parts "${CMAKE_MATCH_1}::${CMAKE_MATCH_2}")
  list(GET parts 0 ns)
  list(GET parts 1 top)
  list(APPEND zov_namespaces ${ns})
  list(APPEND zov_headers_${ns} "${ns}/${top}.h")
endforeach()
list(REMOVE_DUPLICATES zov_namespaces)

set(zov_umbrella_ZovIvidov "the PHY model")
# The PHY model's headers of no type: layouts, the map as data, page-safe access.
set(zov_extra_headers_ZovIvidov ZovIvidov/Access.h ZovIvidov/Layout.h ZovIvidov/PageSafeAccess.h ZovIvidov/RegisterMap.h)
set(zov_umbrella_ZodErudadIzeve "the chip constants and the port identifier")
foreach(ns IN LISTS zov_namespaces)
  list(APPEND zov_headers_${ns} "${ns}/Strep.h" ${zov_extra_headers_${ns}})
  list(REMOVE_DUPLICATES zov_headers_${ns})
  list(SORT zov_headers_${ns})
  set(content "// SPDX-License-Identifier: MIT\n// Umbrella header of ${zov_umbrella_${ns}}, generated from the rows of\n")
  string(APPEND content "// ZovIvidov/Types.def: every header of the namespace's types, and its\n")
  string(APPEND content "// headers of no type.\n#pragma once\n\n")
  foreach(header IN LISTS zov_headers_${ns})
    string(APPEND content "#include <${header}>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${ZOV_GENERATED_INCLUDE_DIR}/${ns}/${ns}.h CONTENT "${content}")
  list(APPEND ZOV_UMBRELLA_HEADERS ${ZOV_GENERATED_INCLUDE_DIR}/${ns}/${ns}.h)
endforeach()

# Every type the headers declare has its row (CheckTypeRows.cmake), checked
# before the library is compiled.
file(GLOB zov_type_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*/*.h)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/type_rows.stamp
  COMMAND ${CMAKE_COMMAND} -DTYPES_DEF=${ZOV_TYPES_DEF} -DINCLUDE_DIR=${PROJECT_SOURCE_DIR}/include
    -DSTAMP=${PROJECT_BINARY_DIR}/type_rows.stamp -P ${PROJECT_SOURCE_DIR}/cmake/CheckTypeRows.cmake
  DEPENDS ${ZOV_TYPES_DEF} ${zov_type_headers} ${PROJECT_SOURCE_DIR}/cmake/CheckTypeRows.cmake
  COMMENT "Checking that every type of the headers has its row in Types.def"
  VERBATIM)
add_custom_target(zov_type_rows DEPENDS ${PROJECT_BINARY_DIR}/type_rows.stamp)
