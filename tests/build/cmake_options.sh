#!/usr/bin/env bash
# The project configured as CMake users expect: BUILD_TESTING=OFF builds no
# test or benchmark, nor does adding the project to another with
# add_subdirectory; BUILD_SHARED_LIBS=OFF leaves both libraries shared;
# the Python module is built where pybind11 is found, and PHYREG_PYTHON=OFF
# leaves it out.
# Configures only, into scratch directories.
set -euo pipefail
source=$1
cxx=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {  # configure DIR SOURCE [ARGS...]: the targets it would build
  local dir=$1 src=$2
  shift 2
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" "$@" >/dev/null
  ninja -C "$dir" -t targets all | sed 's/:.*//'
}
fail() { echo "cmake_options: $*"; exit 1; }
has() { grep -qE "$2" <<< "$1"; }

targets=$(configure "$work/off" "$source" -DBUILD_TESTING=OFF)
has "$targets" '(^|/)phyreg$' || fail "BUILD_TESTING=OFF: no phyreg"
has "$targets" '(^|/)(zov_tests|bench_[a-z_]*)$' && fail "BUILD_TESTING=OFF still builds tests or benchmarks"
module='dist-packages/phyreg/__init__[^/]*\.so$'
if [[ -n $(find /usr/lib/cmake /usr/share/cmake -name pybind11Config.cmake 2>/dev/null) ]]; then
  has "$targets" "$module" || fail "pybind11 is there, and the Python module is not built"
fi
targets=$(configure "$work/nopython" "$source" -DBUILD_TESTING=OFF -DPHYREG_PYTHON=OFF)
has "$targets" '(^|/)phyreg$' || fail "PHYREG_PYTHON=OFF: no phyreg"
has "$targets" "$module" && fail "PHYREG_PYTHON=OFF still builds the Python module"

mkdir "$work/parent"
cat > "$work/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
include(CTest)
add_subdirectory("$source" phy)
CMAKE
targets=$(configure "$work/parent/build" "$work/parent")
has "$targets" 'libZodErudadIzeve\.so' || fail "as a subdirectory: no library"
has "$targets" '(^|/)(zov_tests|bench_[a-z_]*)$' && fail "as a subdirectory: tests or benchmarks are built"

targets=$(configure "$work/static" "$source" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF)
has "$targets" 'libZodErudadIzeve\.so' && has "$targets" 'libqim\.so' || fail "BUILD_SHARED_LIBS=OFF: the libraries are not shared"
has "$targets" 'lib(ZodErudadIzeve|qim)\.a$' && fail "BUILD_SHARED_LIBS=OFF: a library is built static"
echo "cmake_options: ok"
