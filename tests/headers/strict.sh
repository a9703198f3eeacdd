#!/usr/bin/env bash
# Every installed header compiled alone as a strict consumer's build would:
# C++20, reached by -I (not as system headers), with every warning such a
# build turns on made an error.  Nothing of the headers may warn there.
#
# usage: strict.sh CXX INCLUDE_DIR...
set -euo pipefail
cxx=$1
shift
includes=()
for dir; do includes+=("-I$dir"); done
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
       -Wold-style-cast -Wundef -Werror)
headers=$(for dir; do (cd "$dir" && find . -name '*.h' | sed 's|^\./||'); done | sort -u)
[[ -n $headers ]] || { echo "strict: no headers"; exit 1; }
check() {  # check HEADER: prints what is wrong, if anything
  local out
  if ! out=$(echo "#include <$1>" | "$cxx" "${flags[@]}" -x c++ - "${includes[@]}" 2>&1); then
    echo "strict: <$1>:"
    grep -E 'error|warning' <<<"$out" | head -n 3
  fi
}
failures=$(for h in $headers; do check "$h"; done)
[[ -z $failures ]] || { echo "$failures"; exit 1; }
echo "strict: ok ($(wc -w <<< "$headers") headers, $("$cxx" --version | head -n 1))"
