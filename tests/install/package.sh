#!/usr/bin/env bash
# A packager's install under /usr, in DESTDIR (or the packages unpacked
# there): the tool with the committed man page and its bash completion,
# the tool, the libraries and the Python module carry no run path, the
# tool needs exactly the three libraries and the C++ runtime, pkg-config
# gives system paths it can drop, consumers built as docs/cpp.md shows,
# with no flags of their own, run against it: the model's and the
# engine's, and one of the generic layer alone linked --as-needed; and the
# Python module, where Debian's python3 finds it, imports from there and
# decodes a word, and its metadata (phyreg-VERSION.dist-info) gives
# importlib.metadata the project's version.
#
# usage: package.sh DESTDIR SOURCE_DIR CXX [BUILDS]
#   BUILDS: a folder that keeps the consumers' builds (default: one removed at the end)
set -euo pipefail
destdir=$1
source_dir=$(cd "$2" && pwd)
guide=$source_dir/docs/cpp.md
cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/readme_consumer.sh"
if [[ -n ${4:-} ]]; then
  work=$4
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
fail() { echo "package: $*"; exit 1; }

tool=$destdir/usr/bin/phyreg
[[ -x $tool ]] || fail "no $tool"
page=$destdir/usr/share/man/man1/phyreg.1
if [[ -f $page.gz ]]; then page_text=$(zcat "$page.gz"); else page_text=$(cat "$page"); fi
[[ $page_text == "$(cat "$source_dir/docs/phyreg.1")" ]] ||
  fail "usr/share/man/man1/phyreg.1 is not the committed docs/phyreg.1"
cmp -s "$destdir/usr/share/phyreg/models/ieee802.3.yaml" "$source_dir/engine/models/ieee802.3.yaml" ||
  fail "usr/share/phyreg/models/ieee802.3.yaml is not engine/models/ieee802.3.yaml"
cmp -s "$destdir/usr/share/bash-completion/completions/phyreg" "$source_dir/tools/phyreg/completion/phyreg.bash" ||
  fail "usr/share/bash-completion/completions/phyreg is not tools/phyreg/completion/phyreg.bash"
python=$destdir/usr/lib/python3/dist-packages
for file in "$tool" "$destdir"/usr/lib*/{,*/}lib{ZodErudadIzeve,qim}.so.0 "$destdir"/usr/lib*/{,*/}libphyreg.so.1 "$python"/phyreg/__init__*.so; do
  [[ -e $file ]] || continue
  readelf -d "$file" | grep -qE '\((RPATH|RUNPATH)\)' && fail "$file has a run path: $(readelf -d "$file" | grep PATH)"
done
# libm only where the linker keeps libraries a program takes nothing from.
needed=$(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -vx 'libm\.so\.6' | sort | tr '\n' ' ')
[[ $needed == "libZodErudadIzeve.so.0 libc.so.6 libgcc_s.so.1 libphyreg.so.1 libqim.so.0 libstdc++.so.6 " ]] ||
  fail "phyreg needs: $needed"

pc=$(find "$destdir/usr" -name ZodErudadIzeve.pc)
[[ -n $pc ]] || fail "no pkg-config file"
grep -qx 'prefix=/usr' "$pc" || fail "pkg-config prefix: $(grep prefix= "$pc")"
export PKG_CONFIG_PATH=$(dirname "$pc")
cflags=$(pkg-config --cflags ZodErudadIzeve | xargs)
libs=$(pkg-config --libs ZodErudadIzeve | xargs)
libdir=$(pkg-config --variable=libdir ZodErudadIzeve)
[[ -z $cflags && $libs == "$libdir/ZodErudadIzeve/load.o -lZodErudadIzeve -lqim" ]] ||
  fail "pkg-config gives '$cflags' and '$libs'"
[[ -f $destdir$libdir/ZodErudadIzeve/load.o ]] || fail "no $libdir/ZodErudadIzeve/load.o"
lower=$(pkg-config --libs zoderudadizeve | xargs)
[[ $lower == "$libs" ]] || fail "pkg-config zoderudadizeve gives '$lower'"

# Unpacked elsewhere than /, the files are found under DESTDIR: pkg-config's
# paths, and the libraries the loader looks for.
if [[ $(cd "$destdir" && pwd) != / ]]; then
  export PKG_CONFIG_SYSROOT_DIR=$destdir
  export LD_LIBRARY_PATH=$destdir$libdir
fi

# The Python module, where it was built (pybind11 found).
if [[ -d $python/phyreg ]]; then
  for file in __init__.pyi dump.pyi py.typed; do
    [[ -e $python/phyreg/$file ]] || fail "no usr/lib/python3/dist-packages/phyreg/$file"
  done
  speed=$(LD_LIBRARY_PATH=${LD_LIBRARY_PATH:-} PYTHONPATH=$python /usr/bin/python3 -c \
    'import phyreg; print(phyreg.decode("CopperStatus1", 0x8c00).speed.name)') || fail "the Python module does not import"
  [[ $speed == copperSpeed1000m ]] || fail "the Python module decoded the speed as: $speed"
  version=$(sed -n 's/^project(ZodErudadIzeve VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
  [[ -f $python/phyreg-$version.dist-info/METADATA ]] ||
    fail "no usr/lib/python3/dist-packages/phyreg-$version.dist-info/METADATA"
  got=$(PYTHONPATH=$python /usr/bin/python3 -c \
    'import importlib.metadata as m; print(m.distribution("phyreg").locate_file(""), m.version("phyreg"))')
  [[ $got == "$python $version" ]] || fail "importlib.metadata found for phyreg: $got"
fi
consumer "$destdir/usr" "$guide" "$cxx" "" "$work/cmake"
generic_consumer "$destdir/usr" "$guide" "$cxx" "" "$work/generic"
engine_consumer "$destdir/usr" "$guide" "$cxx" "" "$work/engine"
echo "package: ok"
