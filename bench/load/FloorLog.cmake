# The load benchmark's floor makes exactly the library's framework calls:
# the two load logs, compared line for line.
foreach(what LIBRARY FLOOR)
  execute_process(COMMAND ${GEN} --log ${${what}} ${OUT}/${what}.log RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no load log of ${${what}}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/LIBRARY.log ${OUT}/FLOOR.log RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the floor's load log is not the library's: compare ${OUT}/LIBRARY.log and ${OUT}/FLOOR.log")
endif()
