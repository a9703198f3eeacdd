# zov_exports(<target> <namespace>...): the shared library <target> exports
# the symbols of the given C++ namespaces and nothing else, through a
# version script written into the build tree.  Visibility already hides
# what is not marked as API; the script also keeps the instances of the
# standard library's templates (std::, __gnu_cxx::) that a compiler emits
# with default visibility out of the library's interface, so that what it
# exports is its own and the same whichever compiler built it.  Each
# library's list is held by a test (tests/abi, docs/abi.md).
#
# The patterns match mangled names: a namespace N is its length and name
# (3Qim) right after the prefix of a nested name (_ZN, const member _ZNK,
# ref-qualified _ZNR, _ZNO, _ZNKR, _ZNKO), of the vtable, VTT, typeinfo and
# its name, construction vtable, thread-local wrapper and init (_ZTVN ...),
# of a static local and its guard (_ZZN, _ZGVN, _ZGVZN), and after a thunk's
# offsets (_ZThn16_N, _ZTv0_n24_N).  A template of std:: instantiated for a
# type of N (_ZNSt...N3Qim...) matches none of them.
function(zov_exports target)
  set(script "/* ${target}: the symbols of ${ARGN}; written by cmake/Exports.cmake */\n{\n  global:\n")
  foreach(ns IN LISTS ARGN)
    string(LENGTH "${ns}" length)
    set(n "${length}${ns}")
    foreach(prefix _ZN _ZNK _ZNR _ZNO _ZNKR _ZNKO
        _ZTVN _ZTTN _ZTIN _ZTSN _ZTCN _ZTWN _ZTHN _ZZN _ZZNK _ZGVN _ZGVZN _ZGVZNK)
      string(APPEND script "    ${prefix}${n}*;\n")
    endforeach()
    foreach(thunk _ZTh _ZTv)
      string(APPEND script "    ${thunk}*_N${n}*;\n    ${thunk}*_NK${n}*;\n")
    endforeach()
  endforeach()
  string(APPEND script "  local:\n    *;\n};\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map)
  file(CONFIGURE OUTPUT ${file} CONTENT "${script}")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file})
endfunction()
