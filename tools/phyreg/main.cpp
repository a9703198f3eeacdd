// phyreg: PHY register words as fields, from a shell.  Every type is reached
// through the framework's generic layer; see Generic.h.
#include "Commands.h"
#include "Errors.h"

#include <Qim/IntrospectionReactor.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace phyreg {

namespace {

constexpr int refused = 1;
constexpr int usage = 2;

const Command* commandNamed(std::string_view name) {
    for (const Command& c : commands()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::string usageLine(const Command& c) {
    return "phyreg [--json] " + std::string(c.name) + (c.synopsis.empty() ? "" : " " + std::string(c.synopsis));
}

std::string toolHelp() {
    std::string help =
        "phyreg: PHY register words as fields, through the library's generic layer\n"
        "\n"
        "usage: phyreg [--json] COMMAND ARGUMENTS...\n"
        "       phyreg COMMAND --help\n"
        "       phyreg --help | --version\n"
        "\n"
        "commands:\n";
    for (const Command& c : commands()) {
        std::string line = "  " + std::string(c.name) + " " + std::string(c.synopsis);
        line.resize(std::max<std::size_t>(line.size() + 1, 33), ' ');
        help += line + std::string(c.summary) + "\n";
    }
    help +=
        "\n"
        "TYPE is a registered full name (ZovIvidov::CopperStatus1) or its unique short name\n"
        "(CopperStatus1).  WORD is decimal, 0x hexadecimal or 0b binary, at most 32 bits.\n"
        "A TEXT or VALUE that starts with a digit is read as a WORD.\n"
        "\n"
        "options:\n"
        "  --json     print one JSON document instead of the table\n"
        "  --help     this text, or a command's\n"
        "  --version  the tool's version\n"
        "\n"
        "exit status: 0 done, 1 input refused, 2 usage error\n";
    return help;
}

std::string commandHelp(const Command& c) {
    return "usage: " + usageLine(c) + "\n\n" + std::string(c.details) + "\n";
}

struct CommandLine {
    bool json = false, help = false, version = false;
    std::vector<std::string> words;
};

CommandLine parse(int argc, char** argv) {
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") options = false;
        else if (options && arg == "--json") line.json = true;
        else if (options && arg == "--help") line.help = true;
        else if (options && arg == "--version") line.version = true;
        else if (options && arg.starts_with("--")) throw UsageError("unknown option: " + arg);
        else line.words.push_back(arg);
    }
    return line;
}

int run(int argc, char** argv) {
    const CommandLine line = parse(argc, argv);
    if (line.version) {
        std::cout << "phyreg " PHYREG_VERSION "\n";
        return 0;
    }
    if (line.words.empty()) {
        if (line.help) {
            std::cout << toolHelp();
            return 0;
        }
        throw UsageError("no command given (phyreg --help lists them)");
    }
    const Command* command = commandNamed(line.words[0]);
    if (command == nullptr) throw UsageError("unknown command: " + line.words[0] + " (phyreg --help lists them)");
    if (line.help) {
        std::cout << commandHelp(*command);
        return 0;
    }
    const Arguments arguments(line.words.begin() + 1, line.words.end());
    if (arguments.size() < command->minArguments || arguments.size() > command->maxArguments) {
        throw UsageError("usage: " + usageLine(*command));
    }
    // Attributes are known only from the introspection definitions, which the
    // library hands over at load only while the reactor is active.
    if (!Qim::IntrospectionReactor::global()->active()) {
        throw Refused("the framework's introspection is inactive (QIM_INTROSPECTION=0): no type has attributes");
    }
    const Outcome outcome = command->run(arguments);
    std::cout << (line.json ? renderJson(outcome.document) : renderTable(outcome.document));
    for (const std::string& r : outcome.refusals) std::cerr << "phyreg: " << r << "\n";
    return outcome.refusals.empty() ? 0 : refused;
}

}  // namespace

}  // namespace phyreg

int main(int argc, char** argv) {
    try {
        return phyreg::run(argc, argv);
    } catch (const phyreg::UsageError& e) {
        std::cerr << "phyreg: " << e.what() << "\n";
        return phyreg::usage;
    } catch (const std::exception& e) {  // the library's refusal (Qim::Exception) or the tool's (Refused)
        std::cerr << "phyreg: " << e.what() << "\n";
        return phyreg::refused;
    }
}
