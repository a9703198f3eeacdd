#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed phyreg,
# which must find the installed libraries through its own run path.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
expected=$'type  ZovIvidov::CopperStatus1\nword  0x8c00 35840'
actual=$("$work/prefix/bin/phyreg" decode CopperStatus1 0x8c00 | head -n 2)
if [ "$actual" != "$expected" ]; then
  printf 'phyreg.installed: unexpected output:\n%s\n' "$actual" >&2
  exit 1
fi
echo "phyreg.installed: ok"
