#!/usr/bin/env bash
# ./phyreg in a checkout whose build another user made: one clear message
# naming the owner and the command that gives the build back, status 2,
# and nothing built or locked.  Needs root, to make a build that is not the
# runner's; skipped (status 77) otherwise.
#
# usage: foreign_build.sh REPOSITORY
set -euo pipefail
repo=$1
[[ $EUID -eq 0 ]] || { echo "foreign_build: needs root to make another user's build"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "foreign_build: $*"; exit 1; }

chmod 755 "$work"
mkdir -p "$work/checkout/build/default"
cp "$repo/phyreg" "$work/checkout/"
: > "$work/checkout/build/.phyreg.lock"  # root's, as a run under sudo leaves it
chmod -R go-w "$work/checkout/build"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups "$work/checkout/phyreg" -V >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 2 ]] || fail "status $status, standard error: $(cat "$work/err")"
[[ ! -s $work/out ]] || fail "printed: $(cat "$work/out")"
grep -q "belongs to root, not to nobody" "$work/err" || fail "standard error: $(cat "$work/err")"
grep -qF "sudo chown -R nobody: $work/checkout/build" "$work/err" || fail "standard error: $(cat "$work/err")"
echo "foreign_build: ok"
