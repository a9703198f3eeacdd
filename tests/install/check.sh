#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds and runs a tiny
# consumer against it, once through the CMake package and once through
# pkg-config.
set -euo pipefail
build=$1
cxx=$2
flags=${3:-}  # the build's own compiler flags (sanitizers must match)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null

cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"

libdir=$(find "$work/prefix" -name ZodErudadIzeve.pc -printf '%h\n' | head -n 1)
export PKG_CONFIG_PATH="$libdir"
# shellcheck disable=SC2046
# shellcheck disable=SC2086
"$cxx" $flags -o "$work/consumer-pc" "$here/consumer/main.cpp" $(pkg-config --cflags --libs ZodErudadIzeve) \
  -Wl,-rpath,"$(dirname "$libdir")"
"$work/consumer-pc"
echo "install.consumer: ok"
