#!/usr/bin/env bash
# The build's check that every type a header declares has its row in
# Types.def (cmake/CheckTypeRows.cmake): the headers as they are pass; a new
# register's header with a nested enumeration and no rows stops it, with
# both rows to add.
#
# usage: type_rows.sh SOURCE_DIR
set -euo pipefail
source=$1
check() { cmake -DTYPES_DEF="$source/include/ZovIvidov/Types.def" -DINCLUDE_DIR="$1" \
  -P "$source/cmake/CheckTypeRows.cmake" 2>&1; }
check "$source/include" >/dev/null || { echo "type_rows: the headers as they are do not pass:"; check "$source/include"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source/include" "$work/"
cat > "$work/include/ZovIvidov/MacControl.h" <<'HEADER'
class MacControl : public detail::RegisterWord<MacControl> {
public:
    ZOV_NESTED_ENUMERATION(Mode, ZOV_MAC_CONTROL_MODE)
    ZOV_REGISTER_VALUE(MacControl, ZOV_MAC_CONTROL)
};
HEADER
if out=$(check "$work/include"); then
  echo "type_rows: a header without its rows passed"; exit 1
fi
for row in "ZOV_TYPE(ZovIvidov::MacControl, Mode, HalAlaska, ENUM, -)" \
    "ZOV_TYPE(ZovIvidov, MacControl, HalAlaska, REGISTER, <its entry of ZOV_ALASKA_ADDRESSES>)"; do
  grep -qF "$row" <<<"$out" || { echo "type_rows: not asked for $row:"; echo "$out"; exit 1; }
done
