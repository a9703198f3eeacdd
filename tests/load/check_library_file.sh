#!/usr/bin/env bash
# The library file lists exactly its types' full names in .qim.type, in
# registration order, exports the type accessors, and hides the wrapper,
# type-object and helper classes.
set -euo pipefail
lib=$1

# The names, written out here on purpose: a type added to, dropped from or
# moved in Types.def shows here and is added by hand.
expected="ZodErudadIzeve::Constants
ZodErudadIzeve::PortId
ZovIvidov::CopperStatus1::Speed
ZovIvidov::QsgmiiSpecificStatus::Speed
ZovIvidov::Address
ZovIvidov::LedBlinkRate
ZovIvidov::LedSetting
ZovIvidov::HalConstants
ZovIvidov::Clause22Address
ZovIvidov::AlaskaAddresses
ZovIvidov::CopperInterruptMask
ZovIvidov::MacStatus
ZovIvidov::CopperStatus
ZovIvidov::MacSpecificControl2
ZovIvidov::QsgmiiSpecificControl1
ZovIvidov::Temperature
ZovIvidov::CopperControl
ZovIvidov::Control1000BaseT
ZovIvidov::Status1000BaseT
ZovIvidov::CopperStatus1
ZovIvidov::QsgmiiSpecificStatus
ZovIvidov::PeerBaseAdv
ZovIvidov::PeerNpAdv
ZovIvidov::QsgmiiGlobalControl1
ZovIvidov::QsgmiiGlobalControl2"

# The raw bytes: NUL-terminated names and nothing else.
objcopy -O binary --only-section=.qim.type "$lib" /dev/stdout | tr '\0' '\n' > "${TMPDIR:-/tmp}/qim.type.$$"
actual=$(cat "${TMPDIR:-/tmp}/qim.type.$$")
size=$(stat -c %s "${TMPDIR:-/tmp}/qim.type.$$")
rm -f "${TMPDIR:-/tmp}/qim.type.$$"
if [ "$actual" != "$expected" ]; then
  here="the expected names in tests/load/check_library_file.sh"
  # The names of list $1 that list $2 lacks, each as "<the name before it in $1>\t<name>".
  lacking() {
    awk 'NR == FNR { n[$0]++; next }
         { if (n[$0] > 0) n[$0]--; else print (FNR == 1 ? "the start" : prev) "\t" $0; prev = $0 }' \
      <(printf '%s\n' "$2") <(printf '%s\n' "$1")
  }
  added=$(lacking "$actual" "$expected")
  dropped=$(lacking "$expected" "$actual")
  if [ -n "$added" ]; then
    while IFS=$'\t' read -r before name; do
      echo ".qim.type has $name (after $before), which $here lack: add it there"
    done <<<"$added"
  fi
  if [ -n "$dropped" ]; then
    while IFS=$'\t' read -r before name; do
      echo "$here have $name, which .qim.type does not: remove it"
    done <<<"$dropped"
  fi
  if [ -z "$added$dropped" ]; then
    echo ".qim.type holds the names in another order than $here: put them in registration order"
  fi
  echo ".qim.type:"; echo "$actual"; exit 1
fi
if [ "$size" -ne "$(printf '%s\n' "$expected" | wc -c)" ]; then
  echo ".qim.type holds more than the names ($size bytes)"; exit 1
fi

symbols=$(nm -D --defined-only "$lib" | c++filt)
for accessor in "ZovIvidov::CopperControl::_fwkType()" "ZovIvidov::CopperControl::fwkType() const" \
    "ZovIvidov::CopperStatus1::_fwkType_Speed()" "ZovIvidov::QsgmiiSpecificStatus::_fwkType_Speed()" \
    "ZovIvidov::_fwkType_LedBlinkRate()" "ZodErudadIzeve::PortId::_fwkType()" \
    "ZovIvidov::Temperature::temperature() const"; do
  grep -qF "$accessor" <<<"$symbols" || { echo "not exported: $accessor"; exit 1; }
done
for hidden in "GenericIf_" "::_Type" "TypeObject" "qimInit" "_Speed__Type" "LedBlinkRate__Type" "unitType"; do
  if grep -F "$hidden" <<<"$symbols"; then echo "exported but internal: $hidden"; exit 1; fi
done
echo "library file: ok"
