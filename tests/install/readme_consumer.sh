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
