// SPDX-License-Identifier: MIT
// phyreg: PHY register words as fields, from a shell.  Every type is reached
// through the framework's generic layer; see Generic.h.
#include "cli/Errors.h"
#include "cli/Tool.h"

#include <csignal>

int main(int argc, char** argv) {
    phyreg::cli::ProcessIo io;
    try {
        return phyreg::cli::runTool(std::vector<std::string>(argv + 1, argv + argc), io);
    } catch (const phyreg::cli::ClosedPipe&) {
        // Ended as cat is by a closed pipe, also when SIGPIPE was ignored.
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
        return 128 + SIGPIPE;
    }
}
