#!/usr/bin/env bash
# A committed file generated from the tables (docs/api.md, docs/phyreg.1)
# against what the build writes from them now: when they differ, the diff
# and how to bring the committed one up to date.
#
# usage: current.sh COMMITTED CURRENT
set -euo pipefail
committed=$1
current=$2
if ! diff -u "$committed" "$current"; then
  echo "$committed is not what the tables give now ($current, above as +)." >&2
  echo "If the change is meant: cp '$current' '$committed', read the diff and commit it." >&2
  exit 1
fi
