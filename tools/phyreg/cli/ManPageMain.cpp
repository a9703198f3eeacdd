// SPDX-License-Identifier: MIT
// Writes phyreg.1 at build time: phyreg_man FILE.
#include "cli/ManPage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: phyreg_man FILE\n", stderr);
        return 2;
    }
    std::ofstream file(argv[1]);
    file << phyreg::cli::manPage();
    file.close();
    if (!file) {
        std::fprintf(stderr, "phyreg_man: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
