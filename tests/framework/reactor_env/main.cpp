// SPDX-License-Identifier: MIT
// Exits 0 when the introspection reactor is as active as argv[1] says
// ("active" or "inactive").
#include <Qim/IntrospectionReactor.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const bool expected = std::strcmp(argv[1], "active") == 0;
    const bool active = IntrospectionReactor::global()->active();
    if (active == expected) return 0;
    std::fprintf(stderr, "reactor is %s, expected %s\n", active ? "active" : "inactive", argv[1]);
    return 1;
}
