#!/usr/bin/env bash
# A packager's install under /usr, in DESTDIR: the tool with its man page,
# the tool, the libraries and the Python module carry no run path, the tool needs exactly the three libraries and the C++
# runtime, pkg-config gives system paths it can drop, a consumer built
# as the README shows, with no flags of its own, runs against it, and the
# Python module, where Debian's python3 finds it, imports from there and
# decodes a word.
#
# usage: package.sh DESTDIR README CXX
set -euo pipefail
destdir=$1
readme=$2
cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/readme_consumer.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*"; exit 1; }

tool=$destdir/usr/bin/phyreg
[[ -x $tool ]] || fail "no $tool"
[[ -s $destdir/usr/share/man/man1/phyreg.1 ]] || fail "no man page usr/share/man/man1/phyreg.1"
python=$destdir/usr/lib/python3/dist-packages
for file in "$tool" "$destdir"/usr/lib*/{,*/}lib{ZodErudadIzeve,qim,phyreg}.so.0 "$python"/phyreg/__init__*.so; do
  [[ -e $file ]] || continue
  readelf -d "$file" | grep -qE '\((RPATH|RUNPATH)\)' && fail "$file has a run path: $(readelf -d "$file" | grep PATH)"
done
# libm.so.6 is part of the C++ runtime when anything uses it, and may be absent.
needed=$(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -vx libm.so.6 | sort | tr '\n' ' ')
[[ $needed == "libZodErudadIzeve.so.0 libc.so.6 libgcc_s.so.1 libphyreg.so.0 libqim.so.0 libstdc++.so.6 " ]] ||
  fail "phyreg needs: $needed"

pc=$(find "$destdir/usr" -name ZodErudadIzeve.pc)
[[ -n $pc ]] || fail "no pkg-config file"
grep -qx 'prefix=/usr' "$pc" || fail "pkg-config prefix: $(grep prefix= "$pc")"
export PKG_CONFIG_PATH=$(dirname "$pc")
cflags=$(pkg-config --cflags ZodErudadIzeve | xargs)
libs=$(pkg-config --libs ZodErudadIzeve | xargs)
[[ -z $cflags && $libs == "-lZodErudadIzeve -lqim" ]] || fail "pkg-config gives '$cflags' and '$libs'"

for file in __init__.pyi dump.pyi py.typed; do
  [[ -e $python/phyreg/$file ]] || fail "no usr/lib/python3/dist-packages/phyreg/$file"
done
# Installed under /usr the headers and libraries are where the compiler and
# the loader look; in DESTDIR they are not (and the libraries carry no run
# path to each other): both are told.
export LD_LIBRARY_PATH=$(dirname "$(find "$destdir/usr" -name libphyreg.so.0 | head -n 1)")
export LIBRARY_PATH=$LD_LIBRARY_PATH CPATH=$destdir/usr/include
speed=$(PYTHONPATH=$python /usr/bin/python3 -c \
  'import phyreg; print(phyreg.decode("CopperStatus1", 0x8c00).speed.name)') || fail "the Python module does not import"
[[ $speed == copperSpeed1000m ]] || fail "the Python module decoded the speed as: $speed"

consumer "$destdir/usr" "$readme" "$cxx" "" "$work/cmake"
engine_consumer "$destdir/usr" "$readme" "$cxx" "" "$work/engine"
echo "package: ok"
