// SPDX-License-Identifier: MIT
// Reaches the model's types by name through the framework alone: it
// includes no header of the model and calls none of its functions, so only
// how it was linked keeps libZodErudadIzeve.so.0 loaded, its types
// registered.  The names to find are its arguments.
#include <Qim/QimType.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    for (int i = 1; i < argc; ++i) {
        if (Qim::QimType::typeNode(argv[i]) == nullptr) {
            std::fprintf(stderr, "generic_consumer: no type %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
