#!/usr/bin/env bash
# Every GoogleTest program of a build run whole, all its tests in one
# process, in a shuffled order: a test that passes only alone, or only
# after another, fails here.  ctest runs one test a process and would not
# see it.
#
# usage: shuffled.sh BUILD_DIR [SEED]
set -euo pipefail
build=$1
seed=${2:-2027}  # GoogleTest takes 0 to 99999
mapfile -t programs < <(find "$build/tests" -type f -executable -name '*_tests' | sort)
[[ ${#programs[@]} -gt 0 ]] || { echo "shuffled: no test programs under $build/tests"; exit 1; }
failed=0
for program in "${programs[@]}"; do
  if ! out=$("$program" --gtest_shuffle --gtest_random_seed="$seed" 2>&1); then
    echo "shuffled: $program failed with --gtest_shuffle --gtest_random_seed=$seed:"
    grep -E '^\[  FAILED  \]' <<<"$out" || tail -n 20 <<<"$out"
    failed=1
  fi
done
[[ $failed -eq 0 ]] && echo "shuffled: ${#programs[@]} programs, each whole in one process, seed $seed: ok"
exit $failed
