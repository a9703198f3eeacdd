// SPDX-License-Identifier: MIT
// The whole tool but its process: a command line run against streams.
// main() hands it the process's own; a fuzzer or a test may hand it others.
#pragma once

#include "cli/Io.h"

#include <string>
#include <vector>

namespace phyreg::cli {

// Runs the command line `words` (without the program's name) and returns
// the exit status: 0 done, 1 input refused, 2 usage error (diff: 0 same,
// 1 different, 2 trouble).  Raises ClosedPipe when standard output was
// closed.
int runTool(const std::vector<std::string>& words, Io& io);

}  // namespace phyreg::cli
