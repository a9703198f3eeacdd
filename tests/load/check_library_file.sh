#!/usr/bin/env bash
# The library file lists exactly its 25 type names in .qim.type, exports the
# type accessors, and hides the wrapper, type-object and helper classes.
set -euo pipefail
lib=$1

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
  echo "unexpected .qim.type contents:"; echo "$actual"; exit 1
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
