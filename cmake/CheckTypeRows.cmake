# Every type that a header of include/<namespace>/ declares has its row in
# Types.def: without one a type is in no umbrella header, registered by no
# unit and compiled by nothing (a nested enumeration's lookups are then
# undefined at link time), so the build stops here and says which row to add.
# A type is declared by a line that starts with its macro:
# ZOV_VALUE_CLASS(ns, Name, ...), ZOV_REGISTER_VALUE(Name, ...),
# ZOV_ENUMERATION(Name, ...) or ZOV_NESTED_ENUMERATION(Name, ...), the last
# inside the class its header is named after.
#
#   cmake -DTYPES_DEF=<Types.def> -DINCLUDE_DIR=<include> [-DSTAMP=<file>] -P CheckTypeRows.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${TYPES_DEF} rows REGEX "^ZOV_TYPE\\(")
set(names "")
foreach(row IN LISTS rows)
  if(row MATCHES "^ZOV_TYPE\\( *([A-Za-z0-9_:]+) *, *([A-Za-z0-9_]+) *, *([A-Za-z0-9_]+)")
    set(unit ${CMAKE_MATCH_3})
    list(APPEND names "${CMAKE_MATCH_1}::${CMAKE_MATCH_2}")
    string(REGEX REPLACE "::.*" "" ns "${CMAKE_MATCH_1}")
    if(NOT DEFINED unit_${ns})
      set(unit_${ns} ${unit})  # the unit the namespace's rows name first
    endif()
  endif()
endforeach()

set(missing "")
file(GLOB headers ${INCLUDE_DIR}/*/*.h)
foreach(header IN LISTS headers)
  get_filename_component(dir ${header} DIRECTORY)
  get_filename_component(ns ${dir} NAME)
  get_filename_component(owner ${header} NAME_WE)
  file(STRINGS ${header} declarations
    REGEX "^[ \t]*ZOV_(VALUE_CLASS|REGISTER_VALUE|ENUMERATION|NESTED_ENUMERATION)\\(")
  foreach(line IN LISTS declarations)
    set(entry -)
    if(line MATCHES "ZOV_VALUE_CLASS\\( *([A-Za-z0-9_]+) *, *([A-Za-z0-9_]+)")
      set(scope ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      set(kind CLASS)
    elseif(line MATCHES "ZOV_REGISTER_VALUE\\( *([A-Za-z0-9_]+)")
      set(scope ${ns})
      set(name ${CMAKE_MATCH_1})
      set(kind REGISTER)
      set(entry "<its entry of ZOV_ALASKA_ADDRESSES>")
    elseif(line MATCHES "ZOV_NESTED_ENUMERATION\\( *([A-Za-z0-9_]+)")
      set(scope ${ns}::${owner})
      set(name ${CMAKE_MATCH_1})
      set(kind ENUM)
    elseif(line MATCHES "ZOV_ENUMERATION\\( *([A-Za-z0-9_]+)")
      set(scope ${ns})
      set(name ${CMAKE_MATCH_1})
      set(kind ENUM)
    endif()
    if(NOT "${scope}::${name}" IN_LIST names)
      if(NOT DEFINED unit_${ns})
        set(unit_${ns} "<its unit>")
      endif()
      string(APPEND missing "include/${ns}/${owner}.h declares ${scope}::${name}, which has no row in "
        "include/ZovIvidov/Types.def: add, in its place of registration order,\n"
        "  ZOV_TYPE(${scope}, ${name}, ${unit_${ns}}, ${kind}, ${entry})\n")
    endif()
  endforeach()
endforeach()

if(missing)
  message(FATAL_ERROR "${missing}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
