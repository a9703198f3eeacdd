#!/usr/bin/env bash
# The project configured as CMake users expect: BUILD_TESTING=OFF builds no
# test or benchmark and looks for neither GoogleTest nor Google Benchmark; a
# plain build builds the tests and the benchmarks only when asked
# (ZOV_BUILD_BENCH); adding the project to another with add_subdirectory or
# FetchContent builds neither, installs nothing unless asked (ZOV_INSTALL),
# and can leave out the tool (and nlohmann-json) and the engine;
# BUILD_SHARED_LIBS=OFF leaves the libraries shared; a build without tests
# runs no program to make the man page; the Python module is built where
# pybind11 is found, and PHYREG_PYTHON=OFF leaves it out.  Configures only,
# into scratch directories.
set -euo pipefail
source=$1
cxx=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {  # configure DIR SOURCE [ARGS...]: the targets it would build
  local dir=$1 src=$2
  shift 2
  cmake -S "$src" -B "$dir" -G Ninja --no-warn-unused-cli -DCMAKE_CXX_COMPILER="$cxx" "$@" >/dev/null
  ninja -C "$dir" -t targets all | sed 's/:.*//'
}
fail() { echo "cmake_options: $*"; exit 1; }
has() { grep -qE "$2" <<< "$1"; }
tests='(^|/)(zov_tests|phyreg_engine_tests)$'
benches='(^|/)bench_[a-z_]*$'
installs() { grep -rqs 'file(INSTALL' --include=cmake_install.cmake "$1"; }

# The test tools hidden: a find_package of either would stop the configure.
targets=$(configure "$work/off" "$source" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
has "$targets" '(^|/)phyreg$' || fail "BUILD_TESTING=OFF: no phyreg"
has "$targets" 'libphyreg\.so' && has "$targets" 'libZodErudadIzeve\.so' || fail "BUILD_TESTING=OFF: a library is missing"
has "$targets" "$tests" && fail "BUILD_TESTING=OFF still builds tests"
has "$targets" "$benches" && fail "BUILD_TESTING=OFF still builds benchmarks"
installs "$work/off" || fail "the top-level build installs nothing"
# The man page is installed as committed: nothing runs to make it.
ninja -C "$work/off" -n | grep -q 'phyreg_man' && fail "BUILD_TESTING=OFF builds phyreg_man"
module='dist-packages/phyreg/__init__[^/]*\.so$'
if [[ -n $(find /usr/lib/cmake /usr/share/cmake -name pybind11Config.cmake 2>/dev/null) ]]; then
  has "$targets" "$module" || fail "pybind11 is there, and the Python module is not built"
fi
targets=$(configure "$work/nopython" "$source" -DBUILD_TESTING=OFF -DPHYREG_PYTHON=OFF)
has "$targets" '(^|/)phyreg$' || fail "PHYREG_PYTHON=OFF: no phyreg"
has "$targets" "$module" && fail "PHYREG_PYTHON=OFF still builds the Python module"

targets=$(configure "$work/plain" "$source")
has "$targets" "$tests" || fail "a plain build builds no tests"
has "$targets" "$benches" && fail "a plain build builds benchmarks unasked"
targets=$(configure "$work/plain" "$source" -DZOV_BUILD_BENCH=ON)
has "$targets" "$benches" || fail "ZOV_BUILD_BENCH=ON builds no benchmarks"

# parent DIR LINES: a parent project whose CMakeLists.txt ends in LINES.
parent() {
  mkdir -p "$1"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(parent LANGUAGES CXX)\ninclude(CTest)\n%s\n' "$2" \
    > "$1/CMakeLists.txt"
}
parent "$work/sub" "add_subdirectory(\"$source\" phy)"
targets=$(configure "$work/sub/build" "$work/sub")
has "$targets" 'libZodErudadIzeve\.so' && has "$targets" '(^|/)phyreg$' || fail "as a subdirectory: no library or tool"
has "$targets" "$tests|$benches" && fail "as a subdirectory: tests or benchmarks are built"
installs "$work/sub/build" && fail "as a subdirectory: installs unasked"
configure "$work/sub/build" "$work/sub" -DZOV_INSTALL=ON >/dev/null
installs "$work/sub/build" || fail "as a subdirectory with ZOV_INSTALL=ON: installs nothing"

# Without the tool nlohmann-json is not looked for; without the engine
# there is no tool either.
targets=$(configure "$work/sub/notool" "$work/sub" -DPHYREG_TOOL=OFF -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)
has "$targets" 'libphyreg\.so' || fail "PHYREG_TOOL=OFF: no engine"
has "$targets" '(^|/)phyreg$' && fail "PHYREG_TOOL=OFF: the tool is built"
# The parent project of docs/cpp.md, through FetchContent, with the engine off.
source "$source/tests/install/readme_consumer.sh"
mkdir "$work/fetch"
readme_block "$source/docs/cpp.md" "# CMakeLists.txt of a parent project that takes the model alone" |
  sed "s|SOURCE_DIR [^)]*|SOURCE_DIR \"$source\"|" > "$work/fetch/CMakeLists.txt"
grep -q FetchContent_MakeAvailable "$work/fetch/CMakeLists.txt" || fail "no parent project in docs/cpp.md"
cp "$source/tests/install/my_tool.cpp" "$work/fetch/"
targets=$(configure "$work/fetch/build" "$work/fetch" -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)
has "$targets" 'libZodErudadIzeve\.so' && has "$targets" '(^|/)my_tool$' || fail "through FetchContent: no library or my_tool"
has "$targets" 'libphyreg\.so|(^|/)phyreg$' && fail "PHYREG_ENGINE=OFF: the engine or the tool is built"

targets=$(configure "$work/static" "$source" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF)
has "$targets" 'libZodErudadIzeve\.so' && has "$targets" 'libqim\.so' || fail "BUILD_SHARED_LIBS=OFF: the libraries are not shared"
has "$targets" 'lib(ZodErudadIzeve|qim|phyreg)\.a$' && fail "BUILD_SHARED_LIBS=OFF: a library is built static"
echo "cmake_options: ok"
