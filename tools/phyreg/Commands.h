// The tool's commands: one row each, read by the argument parser, the help
// and the dispatcher.
#pragma once

#include "Document.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg {

using Arguments = std::vector<std::string>;

struct Outcome {
    Document document;
    std::vector<std::string> refusals;  // inputs refused on the way; the rest was done
};

struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments
    std::string_view summary;
    std::string_view details;
    std::size_t minArguments;
    std::size_t maxArguments;
    Outcome (*run)(const Arguments& arguments);
};

const std::vector<Command>& commands();

// Implemented by the commands' own files.
Outcome runTypes(const Arguments&);
Outcome runDecode(const Arguments&);
Outcome runShow(const Arguments&);
Outcome runGet(const Arguments&);
Outcome runSet(const Arguments&);
Outcome runMap(const Arguments&);
Outcome runLayout(const Arguments&);
Outcome runDump(const Arguments&);

}  // namespace phyreg
