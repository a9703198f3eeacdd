# Sourced by the install checks: the consumers of docs/cpp.md built against an
# installed prefix.  The flags given are the build's own (sanitizers must
# match), none the consumer's.

# readme_block DOC FIRST_LINE prints the fenced block of the document DOC whose
# first line is FIRST_LINE.
readme_block() {
  awk -v first="$2" '
    /^```/ { if (inside) exit; fence = 1; next }
    fence && $0 == first { inside = 1 }
    { fence = 0 }
    inside { print }' "$1"
}

# readme_recipe DOC FIRST_LINE PREFIX CXX FLAGS > recipe.sh: the document's
# pkg-config recipe with this prefix, its pkg-config directory (lib/ unless
# the build was configured for /usr) and this compiler and flags;
# everything else as written, and the program run with the recipe's
# arguments.  The installed files are looked for under PREFIX/lib* alone,
# which a user other than root can read whole also when PREFIX is /usr.
readme_recipe() {
  local readme=$1 first=$2 prefix=$3 cxx=$4 flags=$5 pc
  pc=$(dirname "$(find "$prefix"/lib* -name ZodErudadIzeve.pc | head -n 1)")
  readme_block "$readme" "$first" |
    sed -e "s|^prefix=.*|prefix=$prefix|" -e "s|^export PKG_CONFIG_PATH=.*|export PKG_CONFIG_PATH=$pc|" \
      -e "s|^c++ |$cxx $flags |" -e "s|^\(\./[a-z_]*\)\( .*\)\{0,1\}\$|\1 \"\$@\"|"
}

# readme_cmake PREFIX DOC CXX FLAGS DIR SOURCE [CMAKE_ARGS...]: builds DIR/build
# with the document's CMakeLists.txt of my_tool, SOURCE as my_tool.cpp.
readme_cmake() {
  local prefix=$1 readme=$2 cxx=$3 flags=$4 dir=$5 source=$6
  shift 6
  mkdir -p "$dir"
  cp "$source" "$dir/my_tool.cpp"
  readme_block "$readme" "# CMakeLists.txt of my_tool" > "$dir/CMakeLists.txt"
  grep -q find_package "$dir/CMakeLists.txt" || { echo "no CMake example in the document"; return 1; }
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" "$@" >/dev/null
  cmake --build "$dir/build" >/dev/null
}

# consumer PREFIX DOC CXX FLAGS DIR: builds and runs my_tool in DIR with
# the document's CMakeLists.txt against the install in PREFIX.
consumer() {
  readme_cmake "$@" "$(dirname "${BASH_SOURCE[0]}")/my_tool.cpp"
  "$5/build/my_tool"
}

# generic_consumer PREFIX DOC CXX FLAGS DIR: generic_consumer.cpp, which
# includes only Qim/ headers, linked with --as-needed through the document's
# CMakeLists.txt and through its pkg-config recipe: each finds every type
# the installed library lists in its .qim.type section, and needs the
# library for a dynamic symbol of its own (what dpkg-shlibdeps reads).
generic_consumer() {
  local prefix=$1 readme=$2 cxx=$3 flags=$4 dir=$5
  local source lib names program
  source="$(dirname "${BASH_SOURCE[0]}")/generic_consumer.cpp"
  lib=$(find "$prefix"/lib* -name libZodErudadIzeve.so.0 | head -n 1)
  mapfile -t names < <(objcopy -O binary --only-section=.qim.type "$lib" /dev/stdout | tr '\0' '\n')
  [[ ${#names[@]} -gt 0 ]] || { echo "generic_consumer: $lib lists no types"; return 1; }
  readme_cmake "$prefix" "$readme" "$cxx" "$flags" "$dir/cmake" "$source" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--as-needed
  mkdir -p "$dir/pc"
  cp "$source" "$dir/pc/my_tool.cpp"
  readme_recipe "$readme" "# my_tool through pkg-config" "$prefix" "$cxx" "$flags -Wl,--as-needed" > "$dir/pc/recipe.sh"
  (cd "$dir/pc" && bash -euo pipefail recipe.sh "${names[@]}") || { echo "generic_consumer (pkg-config) failed"; return 1; }
  for program in "$dir/cmake/build/my_tool" "$dir/pc/my_tool"; do
    "$program" "${names[@]}" || { echo "generic_consumer: $program failed"; return 1; }
    readelf -d "$program" | grep -qF '[libZodErudadIzeve.so.0]' || { echo "generic_consumer: $program does not need the library"; return 1; }
    [[ -n $(comm -12 <(objdump -T "$program" | awk '/\*UND\*/ { print $NF }' | sort -u) \
                     <(nm -D --defined-only "$lib" | awk '{ print $NF }' | sort -u)) ]] ||
      { echo "generic_consumer: $program takes no symbol of the library"; return 1; }
  done
}

# engine_consumer PREFIX DOC CXX FLAGS DIR: builds the document's
# dump_field against the install in PREFIX, through its CMakeLists.txt and
# through its pkg-config recipe, and runs each on a sample dump.
engine_consumer() {
  local prefix=$1 readme=$2 cxx=$3 flags=$4 dir=$5
  local sample
  # Absolute: the pkg-config build runs its recipe from its own folder.
  sample="$(cd "$(dirname "${BASH_SOURCE[0]}")/../phyreg/samples" && pwd)/port0.dump"
  mkdir -p "$dir/cmake" "$dir/pc"
  readme_block "$readme" "// dump_field.cpp: the resolved speed on each copperStatus1 line of a dump" \
    > "$dir/cmake/dump_field.cpp"
  grep -q DumpReader "$dir/cmake/dump_field.cpp" || { echo "no engine example in the document"; return 1; }
  cp "$dir/cmake/dump_field.cpp" "$dir/pc/"
  readme_block "$readme" "# CMakeLists.txt of dump_field" > "$dir/cmake/CMakeLists.txt"
  cmake -S "$dir/cmake" -B "$dir/cmake/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$dir/cmake/build" >/dev/null
  readme_recipe "$readme" "# dump_field through pkg-config" "$prefix" "$cxx" "$flags" > "$dir/pc/recipe.sh"
  grep -q "pkg-config --cflags --libs phyreg" "$dir/pc/recipe.sh" || { echo "no engine pkg-config recipe"; return 1; }
  local expected="3 copperSpeed1000m" got
  got=$("$dir/cmake/build/dump_field" "$sample")
  [[ $got == "$expected" ]] || { echo "dump_field (CMake) printed: $got"; return 1; }
  got=$(cd "$dir/pc" && bash -euo pipefail recipe.sh "$sample")
  [[ $got == "$expected" ]] || { echo "dump_field (pkg-config) printed: $got"; return 1; }
}
