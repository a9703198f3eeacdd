# A file the build generates is the same as the committed copy; when it is
# not, says which lines differ and how to bring the copy up to date.
#
#   cmake -DCOMMITTED=<file> -DGENERATED=<file> -P SameAsCommitted.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${GENERATED} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${COMMITTED} ${GENERATED} OUTPUT_VARIABLE lines)
  string(SUBSTRING "${lines}" 0 4000 lines)
  message(FATAL_ERROR "${COMMITTED} is not what the build generates now:\n${lines}\n"
                      "If the change is meant: cp ${GENERATED} ${COMMITTED}")
endif()
