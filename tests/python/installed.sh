#!/usr/bin/env bash
# Installs the build into a scratch prefix: the Python module, its stubs and
# py.typed land in lib/python3/dist-packages/phyreg, its metadata beside it
# in phyreg-VERSION.dist-info, and the module imports from there with
# PYTHONPATH alone, finding the libraries through its run path, its version
# the metadata's.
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
got=$(cd "$work" && env -u LD_LIBRARY_PATH PYTHONPATH="$work/prefix/lib/python3/dist-packages" "$python" -c \
  'import importlib.metadata as m, phyreg
d = m.distribution("phyreg")
print(d.version == phyreg.__version__, d.locate_file(""))')
[[ $got == "True $work/prefix/lib/python3/dist-packages" ]] || fail "the installed metadata gave: $got"
[[ -f $(echo "$package"-*.dist-info)/METADATA ]] || fail "no phyreg-VERSION.dist-info/METADATA beside $package"
echo "python.installed: ok"
