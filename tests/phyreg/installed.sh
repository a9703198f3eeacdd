#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed phyreg,
# which must find the installed libraries through its own run path; its
# man page is installed beside it.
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
page=$work/prefix/share/man/man1/phyreg.1
if ! grep -q '^\.TH PHYREG 1' "$page"; then
  printf 'phyreg.installed: no man page at %s\n' "$page" >&2
  exit 1
fi
echo "phyreg.installed: ok"
