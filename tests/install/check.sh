#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds and runs a small
# consumer against it exactly as docs/cpp.md shows, once through the CMake
# package (its CMakeLists.txt is the document's, which sets no language
# standard) and once through its pkg-config recipe; a consumer of the
# generic layer alone, linked --as-needed, both ways; and the document's
# consumer of phyreg's engine the same two ways.
#
# usage: check.sh BUILD_DIR SOURCE_DIR CXX [CXXFLAGS]
# The flags are the build's own (sanitizers must match); the consumer adds
# none of its own.
set -euo pipefail
build=$1
guide=$(cd "$2" && pwd)/docs/cpp.md
cxx=$3
flags=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/readme_consumer.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for doc in README.md CHANGELOG.md library.md cpp.md architecture.md api.md abi.md release.md; do
  [[ -f $work/prefix/share/doc/zoderudadizeve/$doc ]] || { echo "install.consumer: no share/doc/zoderudadizeve/$doc"; exit 1; }
done

pc=$(find "$work/prefix" -name ZodErudadIzeve.pc)
if grep -q -- '-std=' "$pc"; then
  echo "install.consumer: the pkg-config file sets a language standard:"; cat "$pc"; exit 1
fi

consumer "$work/prefix" "$guide" "$cxx" "$flags" "$work/cmake"
mkdir "$work/pc"
cp "$here/my_tool.cpp" "$work/pc/"
readme_recipe "$guide" "# my_tool through pkg-config" "$work/prefix" "$cxx" "$flags" > "$work/pc/recipe.sh"
grep -q "pkg-config --cflags" "$work/pc/recipe.sh" || { echo "install.consumer: no pkg-config recipe in docs/cpp.md"; exit 1; }
(cd "$work/pc" && bash -euo pipefail recipe.sh)
generic_consumer "$work/prefix" "$guide" "$cxx" "$flags" "$work/generic"
# A build without the engine (ZOV_NO_ENGINE set by the test) installs none.
[[ -n ${ZOV_NO_ENGINE:-} ]] || engine_consumer "$work/prefix" "$guide" "$cxx" "$flags" "$work/engine"
echo "install.consumer: ok"
