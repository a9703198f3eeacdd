// SPDX-License-Identifier: MIT
// help: the tool's help, or a command's.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Help.h"

namespace phyreg::cli {

int runHelp(Context& context) {
    const Command* command = context.arguments.empty() ? nullptr : &commandNamed(context.arguments[0]);
    std::string text = command ? commandHelp(*command) : toolHelp();
    text.pop_back();
    context.printer.print(Document().add(Scalar{"help", "", textCell(std::move(text))}));
    return 0;
}

}  // namespace phyreg::cli
