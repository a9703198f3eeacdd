/*
 * Checks the library as an outside program uses it: decodes a status word, names its speed and
 * exits 0 if both match.
 */
#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <cstdio>

int main() {
    ZovIvidov::CopperStatus1 status(0x8c00);
    if (status.speed() != ZovIvidov::CopperStatus1::copperSpeed1000m) return 1;
    if (ZovIvidov::stringValue(status.speed()) != "copperSpeed1000m") return 1;
    std::puts("consumer: ok");
    return 0;
}
