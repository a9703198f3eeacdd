#!/usr/bin/env bash
# ./phyreg from a fresh clone of the committed HEAD, as a new user meets it:
# four runs started at once all succeed (one builds, under the lock, and
# says so on one line; the others wait), it works through a symbolic link
# from another directory, and it loads nothing from the working directory.
#
# usage: fresh_clone.sh REPOSITORY
set -euo pipefail
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "fresh_clone: $*"; exit 1; }

git clone -q "$repo" "$work/clone"
for i in 1 2 3 4; do
  "$work/clone/phyreg" types >"$work/out.$i" 2>"$work/err.$i" &
  pids[i]=$!
done
for i in 1 2 3 4; do
  wait "${pids[i]}" || fail "run $i failed: $(cat "$work/err.$i")"
  [[ $(head -n 1 "$work/out.$i") == "ZodErudadIzeve::Constants" ]] || fail "run $i listed: $(cat "$work/out.$i")"
done
told=$(cat "$work"/err.* | grep -c '^phyreg: building the tool' || true)
others=$(cat "$work"/err.* | grep -vc '^phyreg: building the tool' || true)
[[ $told -eq 1 && $others -eq 0 ]] || fail "standard error of the four runs: $(cat "$work"/err.*)"

mkdir -p "$work/bin" "$work/elsewhere"
ln -s "$work/clone/phyreg" "$work/bin/phyreg"
(cd "$work/elsewhere" && "$work/bin/phyreg" decode CopperStatus1 0x8c00 | head -n 1) |
  grep -qx 'type  ZovIvidov::CopperStatus1' || fail "through a symbolic link"

for lib in libm.so.6 libc.so.6 libstdc++.so.6 libgcc_s.so.1 libqim.so.0 libZodErudadIzeve.so.0; do
  : > "$work/elsewhere/$lib"
done
(cd "$work/elsewhere" && "$work/bin/phyreg" types >/dev/null) || fail "with empty libraries in the working directory"
echo "fresh_clone: ok"
