// SPDX-License-Identifier: MIT
// Uses only inline parts of the library and what it publishes for every
// consumer, through the installed package: the library must still be
// linked and loaded, so its types are registered.
#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <Qim/QimType.h>

#include <cstdio>
#include <map>

int main() {
    ZovIvidov::CopperStatus1 status(0x8c00);
    if (status.speed() != ZovIvidov::CopperStatus1::copperSpeed1000m) return 1;
    if (Qim::QimType::typeNode("ZovIvidov::CopperStatus1") == nullptr) return 2;

    // The layout by name, and page-safe access over a PHY of two pages.
    const ZovIvidov::MapEntry* entry = ZovIvidov::findMapEntry("macStatus");
    if (entry == nullptr || entry->layout->field("fifoUnderflowLh")->access != ZovIvidov::Access::lh) return 3;
    std::map<unsigned, int> page2{{19, 0x84}};
    int page = 0;
    {
        ZovIvidov::PageSafeAccess phy([&](unsigned reg) { return reg == 22 ? page : page2.at(reg); },
                                      [&](unsigned reg, Qim::U16 word) { return reg == 22 ? (page = word, 0) : -5; });
        if (phy.read(ZovIvidov::Clause22Address(2, 19)).value() != 0x84 || page != 2) return 4;
    }
    if (page != 0) return 5;
    std::puts("my_tool: ok");
    return 0;
}
