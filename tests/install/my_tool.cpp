// Uses only inline parts of the library, through the installed package:
// the library must still be linked and loaded, so its types are registered.
#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <Qim/QimType.h>

#include <cstdio>

int main() {
    ZovIvidov::CopperStatus1 status(0x8c00);
    if (status.speed() != ZovIvidov::CopperStatus1::copperSpeed1000m) return 1;
    if (Qim::QimType::typeNode("ZovIvidov::CopperStatus1") == nullptr) return 2;
    std::puts("my_tool: ok");
    return 0;
}
