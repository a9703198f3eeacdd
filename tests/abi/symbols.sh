#!/usr/bin/env bash
# The interface each library exports, held to a committed list: every
# defined dynamic symbol, demangled and sorted, in tests/abi/<library>.symbols
# (a constructor or destructor once for each of its variants).  A change of
# a list is a change of the library's interface: made on purpose, reviewed,
# and docs/abi.md says when it needs a new soname.
#
# usage: symbols.sh check LIBRARY...   each library against its list
#        symbols.sh update [BUILD_DIR] builds the libraries in BUILD_DIR
#                                      (build/default, the default preset)
#                                      and rewrites their lists
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# list_of LIBRARY: the list of lib<name>.so.N (or its real file) is lib<name>.symbols.
list_of() { local base; base=$(basename "$1"); echo "$here/${base%%.so*}.symbols"; }
exported() { nm -D --defined-only "$1" | awk '{ print $NF }' | c++filt | LC_ALL=C sort; }
listed() { grep -v '^#' "$1"; }

case "${1:-}" in
  check)
    shift
    [[ $# -gt 0 ]] || { echo "usage: symbols.sh check LIBRARY..." >&2; exit 2; }
    status=0
    for lib; do
      list=$(list_of "$lib")
      [[ -f $list ]] || { echo "abi: no list $list for $lib" >&2; status=1; continue; }
      if ! difference=$(diff -u --label "listed in ${list#"$root"/}" --label "exported by $(basename "$lib")" \
          <(listed "$list") <(exported "$lib")); then
        cat >&2 <<MESSAGE
abi: $(basename "$lib") does not export what ${list#"$root"/} lists (- listed, no longer exported; + exported, not listed):
$difference

The list is the library's interface; changing it is a deliberate change, to be reviewed.
docs/abi.md says which changes need a new soname (removing an exported function does,
adding one does not).  If the change is meant, update the lists with one command,
  tests/abi/symbols.sh update
and commit them with the change.
MESSAGE
        status=1
      fi
    done
    exit $status
    ;;
  update)
    build=${2:-$root/build/default}
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    { [[ -f $build/build.ninja ]] || (cd "$root" && cmake --preset default); } >"$log" 2>&1 &&
      cmake --build "$build" --target qim ZodErudadIzeve phyreg_engine >"$log" 2>&1 ||
      { cat "$log" >&2; echo "abi: building the libraries failed" >&2; exit 1; }
    for name in libqim libZodErudadIzeve libphyreg; do
      lib=$(find "$build" -maxdepth 3 -name "$name.so.[0-9]" | sort -V | tail -n 1)
      [[ -n $lib ]] || { echo "abi: no $name.so.N in $build" >&2; exit 1; }
      {
        echo "# What $(basename "$lib") exports, demangled and sorted: held by the test abi.$name (docs/abi.md);"
        echo "# written by tests/abi/symbols.sh update."
        exported "$lib"
      } > "$(list_of "$lib")"
      list=$(list_of "$lib")
      echo "abi: ${list#"$root"/} holds $(exported "$lib" | wc -l) symbols"
    done
    ;;
  *)
    echo "usage: symbols.sh check LIBRARY... | symbols.sh update [BUILD_DIR]" >&2
    exit 2
    ;;
esac
