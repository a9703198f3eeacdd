// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <phyreg/Concat.h>
#include "cli/Errors.h"
#include "cli/Help.h"
#include <phyreg/Quote.h>

#include <cctype>

namespace phyreg::cli {

namespace {

// A lone "-" and a word such as -5 are arguments. "--" passes this test, so parseCommandLine has
// to handle it first. The cast is needed because isalpha is undefined for negative char values.
bool isOption(std::string_view word) {
    return word.size() >= 2 && word[0] == '-' && (word[1] == '-' || std::isalpha(static_cast<unsigned char>(word[1])));
}

const Option& optionFor(std::string_view word, std::string_view& inlineValue, bool& hasInline) {
    const std::size_t eq = word.find('=');
    hasInline = word.starts_with("--") && eq != std::string_view::npos;
    if (hasInline) inlineValue = word.substr(eq + 1);
    const std::string_view name = hasInline ? word.substr(2, eq - 2) : word.substr(word.starts_with("--") ? 2 : 1);
    const Option* o = word.starts_with("--") ? longOptionCalled(name)
                      : name.size() == 1    ? shortOptionCalled(name[0])
                                            : nullptr;
    if (o == nullptr) throw UsageError(concat("unknown option: ", quote(word)));
    return *o;
}

[[noreturn]] void unexpected(std::string_view word) { throw UsageError(concat("unexpected argument: ", quote(word))); }

void checkScope(const Option& option, const Command& command) {
    // An empty list means that the option goes with every command.
    if (option.commands.empty()) return;
    for (std::string_view c : option.commands) {
        if (c == command.name) return;
    }
    std::string message = concat("--", option.longName, " applies only to ");
    for (std::size_t i = 0; i < option.commands.size(); ++i) {
        const bool last = i + 1 == option.commands.size();
        // Three names read "a, b and c", two "a and b".
        message.append(i == 0 ? "" : last ? " and " : ", ").append(option.commands[i]);
    }
    throw UsageError(message);
}

}  // namespace

const Command* commandCalled(std::string_view name) {
    for (const Command& c : commands()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const Option* longOptionCalled(std::string_view name) {
    for (const Option& o : options()) {
        if (o.longName == name) return &o;
    }
    return nullptr;
}

const Option* shortOptionCalled(char letter) {
    for (const Option& o : options()) {
        if (o.shortName == letter) return &o;
    }
    return nullptr;
}

const Command& commandNamed(std::string_view name) {
    if (const Command* c = commandCalled(name)) return *c;
    throw UsageError(concat("unknown command: ", quote(name), " (phyreg --help lists them)"));
}

// `from` counts behind the command's name, which parseCommandLine has already removed.
std::vector<Assignment> assignmentArguments(const Arguments& arguments, std::size_t from) {
    std::vector<Assignment> list;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        const std::optional<Assignment> a = Assignment::parse(arguments[i]);
        if (!a) throw UsageError(concat("expected ATTR=VALUE: ", quote(arguments[i])));
        list.push_back(*a);
    }
    return list;
}

std::string optionName(const Option& option) {
    std::string name;
    if (option.shortName != 0) name.append("-").append(1, option.shortName).append(", ");
    name.append("--").append(option.longName);
    if (!option.argument.empty()) name.append(" ").append(option.argument);
    return name;
}

Invocation parseCommandLine(const std::vector<std::string>& words) {
    Invocation line;
    std::vector<const Option*> given;
    bool options = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (options && word == "--") {
            options = false;
            continue;
        }
        if (!options || !isOption(word)) {
            line.arguments.push_back(word);
            continue;
        }
        // Short options together, as -jp: each a letter of its own.
        if (!word.starts_with("--") && word.size() > 2) {
            for (const char letter : std::string_view(word).substr(1)) {
                std::string_view unused;
                bool hasInline = false;
                const std::string one{'-', letter};
                const Option& option = optionFor(one, unused, hasInline);
                if (!option.argument.empty()) {
                    throw UsageError(concat("-", std::string_view(&letter, 1), " takes ", option.argument,
                                            ": give it alone"));
                }
                option.apply(line.settings, {});
                given.push_back(&option);
            }
            continue;
        }
        std::string_view value;
        bool hasInline = false;
        const Option& option = optionFor(word, value, hasInline);
        if (option.argument.empty() && hasInline) throw UsageError(concat("--", option.longName, " takes no value"));
        if (!option.argument.empty() && !hasInline) {
            if (i + 1 == words.size()) throw UsageError(concat("--", option.longName, " takes ", option.argument));
            value = words[++i];
        }
        option.apply(line.settings, value);
        given.push_back(&option);
    }
    const Settings& s = line.settings;
    if (s.version && !line.arguments.empty()) unexpected(line.arguments[0]);
    if (s.version) return line;
    if (line.arguments.empty()) {
        if (s.help) return line;
        throw UsageError("no command given (phyreg --help lists them)");
    }
    line.command = &commandNamed(line.arguments[0]);
    line.arguments.erase(line.arguments.begin());
    for (const Option* o : given) checkScope(*o, *line.command);
    if (s.help && line.command->name != "help") {
        // The command's help, wherever --help stands and whatever else is
        // given: as `help COMMAND`.
        line.arguments = {std::string(line.command->name)};
        line.command = &commandNamed("help");
    }
    if (line.arguments.size() < line.command->minArguments || line.arguments.size() > line.command->maxArguments) {
        throw UsageError(concat("usage: ", usageLine(*line.command)));
    }
    return line;
}

}  // namespace phyreg::cli
