#!/usr/bin/env bash
# Every installed header compiled alone in an older language (-std=c++17,
# and the compiler's own default when that is older than C++20, as a
# pkg-config consumer without -std gets) stops with exactly one error, the
# guard's: "ZodErudadIzeve needs C++20 (-std=c++20)".
#
# usage: cxx20_guard.sh CXX INCLUDE_DIR...
set -euo pipefail
cxx=$1
shift
includes=()
for dir; do includes+=("-I$dir"); done

standards=(-std=c++17)
default=$(echo __cplusplus | "$cxx" -E -P -x c++ - | tr -d ' L')
[[ $default -lt 202002 ]] && standards+=("")

check() {  # check HEADER STANDARD: prints what is wrong, if anything
  local errors
  errors=$(echo "#include <$1>" | "$cxx" $2 -fsyntax-only -x c++ - "${includes[@]}" 2>&1 | grep 'error:' || true)
  if [[ $(grep -c . <<< "$errors") -ne 1 || $errors != *"ZodErudadIzeve needs C++20 (-std=c++20)"* ]]; then
    echo "cxx20_guard: <$1> ${2:-(the default standard)}:"
    echo "$errors" | head -n 3
  fi
}
headers=$(for dir; do (cd "$dir" && find . -name '*.h' | sed 's|^\./||'); done | sort -u)
[[ -n $headers ]] || { echo "cxx20_guard: no headers"; exit 1; }
failures=$(for std in "${standards[@]}"; do
  for h in $headers; do check "$h" "$std"; done
done)
[[ -z $failures ]] || { echo "$failures"; exit 1; }
echo "cxx20_guard: ok ($(wc -w <<< "$headers") headers)"
