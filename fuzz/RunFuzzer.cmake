# Runs FUZZER for SECONDS over CORPUS and SEEDS; fails on any finding.
file(MAKE_DIRECTORY ${CORPUS} ${FINDINGS})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=4096
    -dict=${DICT} -artifact_prefix=${FINDINGS} -print_final_stats=1 ${CORPUS} ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  get_filename_component(name ${FUZZER} NAME)
  message(FATAL_ERROR "${name} found a fault (exit ${result}); the input is in ${FINDINGS}")
endif()
