#!/usr/bin/env bash
# The licence is stated: LICENSE at the root is MIT, and every source file
# (.cpp, .h, .inc, .def) begins with its SPDX line.  The files are git's
# where the tree is a checkout, otherwise (an unpacked archive) what lies
# under SOURCE_DIR outside build trees.
#
# usage: licence.sh SOURCE_DIR
set -euo pipefail
source=$1
fail() { echo "licence: $*"; exit 1; }
grep -q '^MIT License' "$source/LICENSE" || fail "LICENSE is not the MIT licence"

line='// SPDX-License-Identifier: MIT'
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1 &&
    [[ $(git -C "$source" rev-parse --show-toplevel) == "$(cd "$source" && pwd -P)" ]]; then
  files=$(git -C "$source" ls-files -- '*.cpp' '*.h' '*.inc' '*.def')
else
  files=$(cd "$source" && find . \( -name 'build*' -o -name 'obj-*' -o -name debian -o -name .git \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' -o -name '*.def' \) -print | sed 's|^\./||')
fi
[[ -n $files ]] || fail "no source file under $source"
missing=()
while IFS= read -r file; do
  [[ $(head -n 1 "$source/$file") == "$line" ]] || missing+=("$file")
done <<< "$files"
if (( ${#missing[@]} )); then
  printf 'licence: %d source files do not begin with "%s":\n' "${#missing[@]}" "$line"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "licence: ok ($(wc -l <<< "$files") files)"
