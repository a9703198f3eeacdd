# Sourced by the install checks: readme_block README FIRST_LINE prints the
# fenced block of the README whose first line is FIRST_LINE.
readme_block() {
  awk -v first="$2" '
    /^```/ { if (inside) exit; fence = 1; next }
    fence && $0 == first { inside = 1 }
    { fence = 0 }
    inside { print }' "$1"
}

# consumer PREFIX README CXX FLAGS DIR: builds and runs my_tool in DIR with
# the README's CMakeLists.txt against the install in PREFIX; the flags are
# the build's own (sanitizers must match), none the consumer's.
consumer() {
  local prefix=$1 readme=$2 cxx=$3 flags=$4 dir=$5
  mkdir -p "$dir"
  cp "$(dirname "${BASH_SOURCE[0]}")/my_tool.cpp" "$dir/"
  readme_block "$readme" "# CMakeLists.txt of my_tool" > "$dir/CMakeLists.txt"
  grep -q find_package "$dir/CMakeLists.txt" || { echo "no CMake example in the README"; return 1; }
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$dir/build" >/dev/null
  "$dir/build/my_tool"
}

# engine_consumer PREFIX README CXX FLAGS DIR: builds the README's
# dump_field against the install in PREFIX, through its CMakeLists.txt and
# through its pkg-config recipe, and runs each on a sample dump.
engine_consumer() {
  local prefix=$1 readme=$2 cxx=$3 flags=$4 dir=$5
  local sample
  sample="$(dirname "${BASH_SOURCE[0]}")/../phyreg/samples/port0.dump"
  mkdir -p "$dir/cmake" "$dir/pc"
  readme_block "$readme" "// dump_field.cpp: the resolved speed on each copperStatus1 line of a dump" \
    > "$dir/cmake/dump_field.cpp"
  grep -q DumpReader "$dir/cmake/dump_field.cpp" || { echo "no engine example in the README"; return 1; }
  cp "$dir/cmake/dump_field.cpp" "$dir/pc/"
  readme_block "$readme" "# CMakeLists.txt of dump_field" > "$dir/cmake/CMakeLists.txt"
  cmake -S "$dir/cmake" -B "$dir/cmake/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$dir/cmake/build" >/dev/null
  local pc
  pc=$(dirname "$(find "$prefix" -name phyreg.pc | head -n 1)")
  readme_block "$readme" "# dump_field through pkg-config" |
    sed -e "s|^prefix=.*|prefix=$prefix|" -e "s|^export PKG_CONFIG_PATH=.*|export PKG_CONFIG_PATH=$pc|" \
      -e "s|^c++ |$cxx $flags |" -e "s|^\./dump_field .*|./dump_field \"\$1\"|" > "$dir/pc/recipe.sh"
  grep -q "pkg-config --cflags --libs phyreg" "$dir/pc/recipe.sh" || { echo "no engine pkg-config recipe"; return 1; }
  local expected="3 copperSpeed1000m" got
  got=$("$dir/cmake/build/dump_field" "$sample")
  [[ $got == "$expected" ]] || { echo "dump_field (CMake) printed: $got"; return 1; }
  got=$(cd "$dir/pc" && bash -euo pipefail recipe.sh "$sample")
  [[ $got == "$expected" ]] || { echo "dump_field (pkg-config) printed: $got"; return 1; }
}
