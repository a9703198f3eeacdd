#!/usr/bin/env bash
# Installs the build into a scratch prefix: the Python module, its stubs and
# py.typed land in lib/python3/dist-packages/phyreg, and the module imports
# from there with PYTHONPATH alone, finding the libraries through its run path.
#
# usage: installed.sh BUILD_DIR PYTHON
set -euo pipefail
build=$1
python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "python.installed: $*"; exit 1; }
cmake --install "$build" --prefix "$work/prefix" >/dev/null
package=$work/prefix/lib/python3/dist-packages/phyreg
for file in __init__.pyi dump.pyi py.typed; do [[ -e $package/$file ]] || fail "no $file in $package"; done
got=$(cd "$work" && env -u LD_LIBRARY_PATH PYTHONPATH="$work/prefix/lib/python3/dist-packages" "$python" -c \
  'import phyreg; print(phyreg.__file__); print(phyreg.decode("BMCR", 0x1140).anegEnable)')
[[ $got == "$package/__init__"*".so"$'\n'1 ]] || fail "the installed module gave: $got"
echo "python.installed: ok"
