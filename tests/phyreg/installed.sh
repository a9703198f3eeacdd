#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed phyreg,
# which must find the installed libraries through its own run path; its
# man page, its bash completion and the standard's model file are
# installed beside it.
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
# The standard's model file beside it, the built-in model's own: the
# search leaves it alone.
standard=$work/prefix/share/phyreg/models/ieee802.3.yaml
if ! cmp -s "$standard" "$(dirname "$0")/../../engine/models/ieee802.3.yaml"; then
  printf 'phyreg.installed: no share/phyreg/models/ieee802.3.yaml as engine/models has it\n' >&2
  exit 1
fi
completion=$work/prefix/share/bash-completion/completions/phyreg
if ! cmp -s "$completion" "$(dirname "$0")/../../tools/phyreg/completion/phyreg.bash"; then
  printf 'phyreg.installed: no share/bash-completion/completions/phyreg as tools/phyreg/completion has it\n' >&2
  exit 1
fi
models=$(env -u PHYREG_MODELS XDG_CONFIG_HOME=/nonexistent "$work/prefix/bin/phyreg" models 2>&1)
if [ "$(printf '%s\n' "$models" | cut -d' ' -f1 | tr '\n' ' ')" != "name builtin ieee802.3 " ]; then
  printf 'phyreg.installed: models lists:\n%s\n' "$models" >&2
  exit 1
fi
echo "phyreg.installed: ok"
