#!/usr/bin/env bash
# A source that must not compile stops with exactly one error, and that
# error says what is wrong; with no expected message it must compile
# cleanly.
#
# usage: check.sh "MESSAGE" COMPILER ARGUMENTS...   ("" for must compile)
set -uo pipefail
message=$1
shift
output=$("$@" 2>&1)
status=$?
if [[ -z $message ]]; then
  [[ $status -eq 0 ]] && exit 0
  echo "compile_fail: the sound table did not compile:"; echo "$output"; exit 1
fi
errors=$(grep -c 'error:' <<< "$output")
if [[ $status -eq 0 || $errors -ne 1 ]] || ! grep -qF -- "$message" <<< "$output"; then
  echo "compile_fail: expected exactly one error saying: $message"
  echo "got (status $status, $errors errors):"; echo "$output"
  exit 1
fi
