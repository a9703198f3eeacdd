#!/usr/bin/env bash
# The built tool and libraries find each other through run paths relative
# to $ORIGIN, with no empty entry: an empty entry is the current directory,
# from which nothing may be loaded.  Run from a directory full of empty
# libraries, the tool still works.
#
# usage: run_path.sh PHYREG LIBRARY...
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for file in "$@"; do
  runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [[ -z $runpath ]] && continue
  IFS=: read -r -a entries <<< "$runpath:"
  for entry in "${entries[@]}"; do
    if [[ $entry != '$ORIGIN'* ]]; then
      echo "run_path: $file: run path '$runpath' has the entry '$entry'"; exit 1
    fi
  done
  [[ $runpath == *: || $runpath == :* || $runpath == *::* ]] && { echo "run_path: $file: empty entry in '$runpath'"; exit 1; }
done

cd "$work"
for lib in libm.so.6 libc.so.6 libstdc++.so.6 libgcc_s.so.1 libqim.so.0 libZodErudadIzeve.so.0; do : > "$lib"; done
first=$("$tool" decode CopperStatus1 0x8c00 | head -n 1)
[[ $first == "type  ZovIvidov::CopperStatus1" ]] || { echo "run_path: phyreg printed '$first'"; exit 1; }
echo "run_path: ok"
