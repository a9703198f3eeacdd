// SPDX-License-Identifier: MIT
// Writes phyreg.1 at build time: phyreg_man FILE DATE.
#include "cli/ManPage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: phyreg_man FILE DATE\n", stderr);
        return 2;
    }
    std::ofstream file(argv[1]);
    file << phyreg::cli::manPage(argv[2]);
    file.close();
    if (!file) {
        std::fprintf(stderr, "phyreg_man: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
