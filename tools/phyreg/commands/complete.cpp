// SPDX-License-Identifier: MIT
// complete: the words that may go where the shell completes a command line,
// for the bash completion (completion/phyreg.bash): the commands, the
// options a command takes and their values, and each argument as the
// command's synopsis names it (a register, a field and its enumerators of
// the model, an interface, a file).  Whatever the line holds, it answers:
// a word it cannot make sense of has nothing to complete.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Models.h"
#include "render/View.h"

#include <phyreg/Concat.h>
#include <phyreg/Mdio.h>
#include <phyreg/Names.h>
#include <phyreg/Target.h>

#include <ZovIvidov/Access.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace phyreg::cli {

namespace {

// The line as far as it goes: the options given (their settings), the
// command and its arguments before the word being completed.
struct Line {
    Settings settings;
    const Command* command = nullptr;
    Arguments arguments;
    const Option* valueOf = nullptr;  // the option whose value is being completed
    bool options = true;              // no "--" yet
    bool lost = false;                // a word that is no command where the command goes
};

bool isOption(std::string_view word) { return word.size() >= 2 && word[0] == '-'; }

// The option's setting, where the value is one it takes.
void apply(Line& line, const Option& option, std::string_view value) {
    try {
        option.apply(line.settings, value);
    } catch (const std::exception&) {
    }
}

Line lineOf(const Arguments& words) {
    Line line;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string_view word = words[i];
        const bool last = i + 2 == words.size();  // the word before the one being completed
        if (line.options && word == "--") {
            line.options = false;
        } else if (line.options && word.starts_with("--")) {
            const std::size_t eq = word.find('=');
            const Option* o = longOptionCalled(word.substr(2, eq == std::string_view::npos ? eq : eq - 2));
            if (o == nullptr) continue;
            if (o->argument.empty() || eq != std::string_view::npos) {
                apply(line, *o, eq == std::string_view::npos ? "" : word.substr(eq + 1));
            } else if (last) {
                line.valueOf = o;
            } else {
                apply(line, *o, words[++i]);
            }
        } else if (line.options && isOption(word)) {
            for (const char letter : word.substr(1)) {
                if (const Option* o = shortOptionCalled(letter); o != nullptr && o->argument.empty()) apply(line, *o, "");
            }
        } else if (line.command == nullptr) {
            line.command = commandCalled(word);
            line.lost = line.command == nullptr;
            if (line.lost) return line;
        } else {
            line.arguments.emplace_back(word);
        }
    }
    return line;
}

// The argument at `index` as the command's synopsis names it: "DEVICE",
// "ATTR=VALUE"; empty past its last.
std::string_view argumentAt(const Command& command, std::size_t index) {
    std::vector<std::string_view> names;
    bool repeats = false;
    for (std::string_view rest = command.synopsis; !rest.empty();) {
        const std::size_t blank = std::min(rest.find(' '), rest.size());
        std::string_view name = rest.substr(0, blank);
        rest.remove_prefix(std::min(blank + 1, rest.size()));
        if (name.starts_with('[')) name.remove_prefix(1);
        if (name.ends_with(']')) name.remove_suffix(1);
        repeats = name.ends_with("...");
        if (repeats) name.remove_suffix(3);
        names.push_back(name);
    }
    if (index < names.size()) return names[index];
    return repeats ? names.back() : std::string_view();
}

// The candidates, and whether a path may go there too, after a prefix.
struct Answer {
    std::set<std::string> words;
    bool files = false;
    std::string filePrefix;
};

// The model the line names, or null when it names one that cannot be had.
std::shared_ptr<const Model> modelOf(Context& c, const Line& line) {
    try {
        return ModelChoice(c.io, line.settings).givenModel();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The register a TYPE or NAME argument names in `model`; null for none.
const Description* registerNamed(const Model& model, std::string_view name) {
    try {
        if (const Description* d = model.named(name)) return d;
        const std::vector<Target> targets = targetsNamed(model, name);
        return targets.size() == 1 ? targets.front().description : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The attributes of what a TYPE names: a register's value, fields and
// computed values, or another type's attributes.
void attributesOf(Answer& a, const Model& model, std::string_view type) {
    try {
        const TypeNamed named = typeNamed(model, type);
        if (named.description != nullptr) {
            for (std::string_view name : named.description->attributeNames()) a.words.emplace(name);
        } else {
            for (const AttributeRow& row : View::of(*named.type).rows) a.words.insert(row.name);
        }
    } catch (const std::exception&) {
    }
}

// ATTR= of each field that may be written (to a PHY: that software
// writes), or, after the =, the field's enumerators; of a type not a
// register, its attributes.
void assignmentsOf(Answer& a, const Model& model, std::string_view named, std::string_view word, bool toPhy) {
    const Description* d = registerNamed(model, named);
    const std::size_t eq = word.find('=');
    if (d == nullptr) {
        Answer attributes;
        if (!toPhy && eq == std::string_view::npos) attributesOf(attributes, model, named);
        for (const std::string& name : attributes.words) a.words.insert(name + "=");
        return;
    }
    if (eq == std::string_view::npos) {
        for (const Field& f : d->fields) {
            if (!toPhy || !ZovIvidov::isReadOnly(f.access)) a.words.insert(f.name + "=");
        }
        return;
    }
    const std::string_view attribute = word.substr(0, eq);
    if (const Field* f = d->field(d->attributeNamed(attribute))) {
        for (const Enumerator& e : f->enumerators) a.words.insert(concat(attribute, "=", e.name));
    }
}

// The models built in and found, and a model file.
void modelNames(Answer& a, Context& c, const Line& line) {
    try {
        ModelChoice models(c.io, line.settings);
        for (const FoundModel& m : models.found().found()) a.words.insert(m.model->name());
    } catch (const std::exception&) {
    }
    a.files = true;
}

void interfaces(Answer& a) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sysfsRoot() + "/class/net", error)) {
        a.words.insert(entry.path().filename().string());
    }
}

void commandNames(Answer& a) {
    for (const Command& command : commands()) {
        if (!command.hidden) a.words.emplace(command.name);
    }
}

// What may stand for an argument of the name `kind`, the synopsis's or an
// option's ("DEVICE", "MODEL").
void argument(Answer& a, Context& c, const Line& line, std::string_view kind, std::string_view word) {
    const bool device = line.command != nullptr && argumentAt(*line.command, 0) == "DEVICE";
    const std::shared_ptr<const Model> model =
        kind == "TYPE" || kind == "NAME" || kind == "ATTR" || kind == "ATTR=VALUE" ? modelOf(c, line) : nullptr;
    if (kind == "COMMAND") {
        commandNames(a);
    } else if (kind == "DEVICE") {
        constexpr std::string_view file = "file:";
        if (word.starts_with(file)) {
            a.files = true;
            a.filePrefix = file;
        } else {
            interfaces(a);
            a.words.emplace(file);
        }
    } else if (kind == "FILE" || kind == "A" || kind == "B") {
        a.words.emplace("-");
        a.files = true;
    } else if (kind == "MODEL") {
        modelNames(a, c, line);
    } else if (model != nullptr && kind == "TYPE") {
        for (const Description* d : model->registers()) {
            if (!d->modelled()) continue;
            a.words.insert(d->shortName);
            if (!d->ieee.empty()) a.words.insert(d->ieee);
        }
        for (const QimType* type : libraryTypes()) a.words.insert(acceptedName(type));
    } else if (model != nullptr && kind == "NAME") {
        for (const Description* d : model->registers()) {
            a.words.insert(d->name);
            if (!d->ieee.empty()) a.words.insert(d->ieee);
        }
    } else if (model != nullptr && kind == "ATTR") {
        attributesOf(a, *model, line.arguments.at(0));
    } else if (model != nullptr && kind == "ATTR=VALUE") {
        assignmentsOf(a, *model, line.arguments.at(device ? 1 : 0), word, device);
    }
}

// An option's value: one of its choices, or as its argument's name says.
Answer optionValue(Context& c, const Line& line, const Option& option, std::string_view word) {
    Answer a;
    a.words.insert(option.choices.begin(), option.choices.end());
    argument(a, c, line, option.argument, word);
    return a;
}

Answer answerFor(Context& c, const Line& line, std::string_view word) {
    Answer a;
    if (line.lost) return a;
    if (line.valueOf != nullptr) return optionValue(c, line, *line.valueOf, word);
    const std::size_t eq = word.find('=');
    if (line.options && word.starts_with("--") && eq != std::string_view::npos) {
        // --option=VALUE: the value, after the option's name.
        const Option* o = longOptionCalled(word.substr(2, eq - 2));
        if (o == nullptr) return a;
        const std::string_view prefix = word.substr(0, eq + 1);
        const Answer value = optionValue(c, line, *o, word.substr(eq + 1));
        for (const std::string& w : value.words) a.words.insert(concat(prefix, w));
        a.files = value.files;
        a.filePrefix = concat(prefix, value.filePrefix);
        return a;
    }
    if (line.options && isOption(word)) {
        for (const Option& o : options()) {
            const bool applies = o.commands.empty() || line.command == nullptr ||
                                 std::find(o.commands.begin(), o.commands.end(), line.command->name) != o.commands.end();
            if (applies) a.words.insert(concat("--", o.longName));
        }
    } else if (line.command == nullptr) {
        commandNames(a);
    } else {
        argument(a, c, line, argumentAt(*line.command, line.arguments.size()), word);
    }
    return a;
}

}  // namespace

int runComplete(Context& c) {
    const std::string_view word = c.arguments.back();
    const Answer a = answerFor(c, lineOf(c.arguments), word);
    std::string& out = c.io.out().buffer();
    out.append(a.files ? "files" : "words");
    if (!a.filePrefix.empty()) out.append(" ").append(a.filePrefix);
    out.append("\n");
    for (const std::string& candidate : a.words) {
        if (candidate.starts_with(word)) out.append(candidate).append("\n");
    }
    return 0;
}

}  // namespace phyreg::cli
