// SPDX-License-Identifier: MIT
#include "ModelText.h"

#include <phyreg/ModelFile.h>

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <Qim/Bounded.h>


#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace phyreg {

ModelRefused::~ModelRefused() = default;

namespace {

// A model file is read whole: past this it is no model a person wrote.
constexpr std::size_t mostBytes = 16 * 1024 * 1024;

// The framework's refusal of a number a field of `bits` cannot hold, as
// its bounded type U1 .. U16 words it.  Built whole at first use: the
// language makes that thread-safe.
const std::string& rangeMessage(unsigned bits) {
    static const auto messages = []<std::size_t... W>(std::index_sequence<W...>) {
        return std::array<std::string, sizeof...(W)>{std::string(Qim::detail::BoundedTexts<W + 1>::rangeMessage.data())...};
    }(std::make_index_sequence<16>{});
    return messages[bits - 1];
}

// Every fault of a file, in the order found.
class Faults {
public:
    explicit Faults(std::string file) : file_(std::move(file)) {}

    void add(const yaml::Mark& at, std::string_view what) {
        const std::size_t line = at.line + 1, column = at.column + 1;
        found_.push_back({line, column, concat(file_, ":", decimal(line), ":", decimal(column), ": ", what)});
    }
    bool any() const noexcept { return !found_.empty(); }
    [[noreturn]] void refuse() {
        std::stable_sort(found_.begin(), found_.end(), [](const Fault& a, const Fault& b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < found_.size() && i < keptFaults; ++i) kept.push_back(found_[i].text);
        const std::size_t n = found_.size();
        throw ModelRefused(concat(file_, ": ", decimal(n), n == 1 ? " fault" : " faults", "; the model is not used"),
                           file_, std::move(kept), n);
    }

private:
    struct Fault {
        std::size_t line, column;
        std::string text;
    };
    std::string file_;
    std::vector<Fault> found_;
};

// A node's text, as a person wrote it.
std::string textOf(const yaml::Node& node) { return std::string(node.scalar()); }

// Letters, digits and _, not starting with a digit: a name that is an
// attribute in Python and an ATTR of the tool.
bool isIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A model's name: letters, digits, '.', '_' and '-' ("ieee802.3", "board-phy").
bool isModelName(std::string_view name) {
    if (name.empty() || name[0] == '.' || name[0] == '-') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// A register decoded as a type (a compiled one, or a register of a model
// extended): the type's fields, computed values and texts, but the file's
// names, places and descriptions; fields written out in the file must be
// the type's, as modelFile writes them.
void describedAs(Description& d, const Description& type, const std::vector<std::pair<Field, yaml::Mark>>& fields,
                 const yaml::Mark& at, bool given, Faults& faults) {
    if (given) {
        if (fields.size() != type.fields.size()) {
            faults.add(at, concat("the fields are not those of type ", type.shortName, ", which has ",
                                  decimal(type.fields.size()), " (give none to take its own)"));
        }
        for (std::size_t i = 0; i < fields.size() && i < type.fields.size(); ++i) {
            if (!fields[i].first.sameLayout(type.fields[i])) {
                const Field& t = type.fields[i];
                faults.add(fields[i].second,
                           concat("field ", quote(fields[i].first.name), " is not type ", type.shortName, "'s field ", t.name,
                                  " (bits ", decimal(t.hi), t.hi == t.lo ? "" : concat("-", decimal(t.lo)),
                                  ", access ", ZovIvidov::accessName(t.access), ")"));
            }
        }
    }
    takeType(d, type);
    for (std::size_t i = 0; given && i < fields.size() && i < d.fields.size(); ++i) {
        d.fields[i].description = fields[i].first.description;
    }
}

// The reader of one file: each key of a mapping checked against those it
// may have, each value against what it must be, every fault kept.
class Reader {
public:
    Reader(Faults& faults, const ExtendedModel& extended) : faults_(faults), extended_(extended) {}

    std::shared_ptr<const Model> model(const yaml::Node& root, std::string origin);

private:
    using Keys = std::initializer_list<std::string_view>;

    // A mapping's known keys, each with its value: a few, in the file's
    // order, their texts in the document.
    using Found = std::vector<std::pair<std::string_view, yaml::Node>>;

    // The keys of a mapping that are known, each once; a fault for every
    // other key, with the nearest known one, and for one given twice.
    Found keys(const yaml::Node& node, std::string_view what, Keys known) {
        Found found;
        if (!node.isMap()) {
            std::string list;
            for (std::string_view k : known) list.append(list.empty() ? "" : ", ").append(k);
            faults_.add(node.mark(), concat(what, " is a mapping of keys (", list, ")"));
            return found;
        }
        found.reserve(node.size() / 2);
        for (std::size_t i = 0; i + 1 < node.size(); i += 2) {
            const yaml::Node k = node.child(i), value = node.child(i + 1);
            const std::string_view key = k.scalar();
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                const std::string near = didYouMean(key, std::vector<std::string_view>(known));
                std::string list;
                for (std::string_view n : known) list.append(list.empty() ? "" : ", ").append(n);
                faults_.add(k.mark(), near.empty() ? concat(quote(key), ": no key of ", what, " (", list, ")")
                                                   : concat(quote(key), ":", near.substr(1)));
                continue;
            }
            if (std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.first == key; })) {
                faults_.add(k.mark(), concat(quote(key), " is given twice"));
            } else {
                found.emplace_back(key, value);
            }
        }
        return found;
    }

    // A required key's value; a fault naming it when it is missing.
    std::optional<yaml::Node> required(const Found& keys, const yaml::Node& node, std::string_view key,
                                       std::string_view what) {
        if (const auto at = optional(keys, key)) return at;
        if (node.isMap()) faults_.add(node.mark(), concat(what, " has no ", key, " (a required key)"));
        return std::nullopt;
    }

    static std::optional<yaml::Node> optional(const Found& keys, std::string_view key) {
        for (const auto& [name, value] : keys) {
            if (name == key) return value;
        }
        return std::nullopt;
    }

    // A scalar's text; a fault for anything else.
    std::optional<std::string> scalar(const yaml::Node& node, std::string_view what) {
        if (node.isScalar()) return std::string(node.scalar());
        faults_.add(node.mark(), concat(what, node.isNull() ? " has no value" : " is a single value"));
        return std::nullopt;
    }

    // A number as a WORD, at most `most`.
    std::optional<std::uint32_t> number(const yaml::Node& node, std::string_view what, std::uint64_t most) {
        const std::optional<std::string> text = scalar(node, what);
        if (!text) return std::nullopt;
        try {
            const std::uint32_t n = parseWord(*text);
            if (n <= most) return n;
            faults_.add(node.mark(), concat(what, " ", quote(*text), " is above ", hex(most)));
        } catch (const Refused& e) {
            faults_.add(node.mark(), concat(what, ": ", e.what()));
        }
        return std::nullopt;
    }

    // One line of text, its blanks at the ends left out; printable, for
    // every command shows it as it is.
    std::string line(const yaml::Node& node, std::string_view what) {
        std::string text = scalar(node, what).value_or("");
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        if (text.find('\n') != std::string::npos) {
            faults_.add(node.mark(), concat(what, " is one line"));
        } else if (!printable(text)) {
            faults_.add(node.mark(), concat(what, " ", quote(text),
                                            " is not printable text (a control character, or bytes that are not UTF-8)"));
        }
        return text;
    }

    std::string name(const yaml::Node& node, std::string_view what) {
        const std::optional<std::string> given = scalar(node, concat(what, " name"));
        const std::string text = given.value_or("");
        if (given && text.empty()) {
            faults_.add(node.mark(), concat(what, " name is empty"));
        } else if (!text.empty() && !isIdentifier(text)) {
            faults_.add(node.mark(), concat(what, " ", quote(text),
                                            " is no name: letters, digits and _, not starting with a digit"));
        }
        return text;
    }

    // A sequence's items; a single value stands for a sequence of it where
    // `single` says so.
    std::vector<yaml::Node> items(const yaml::Node& node, std::string_view what, bool single = false) {
        std::vector<yaml::Node> all;
        for (std::size_t i = 0; node.isSequence() && i < node.size(); ++i) all.push_back(node.child(i));
        if (node.isSequence()) return all;
        if (single && node.isScalar()) return {node};
        faults_.add(node.mark(), concat(what, " is a list"));
        return {};
    }

    void identifiers(const yaml::Node& node, Model::Parts& parts) {
        for (const yaml::Node& item : items(node, "identifiers")) {
            const auto k = keys(item, "an identifier", {"value", "mask"});
            const std::optional<yaml::Node> value = required(k, item, "value", "an identifier");
            const std::optional<yaml::Node> mask = optional(k, "mask");
            Identifier id;
            const std::optional<std::uint32_t> v = value ? number(*value, "value", 0xffffffffu) : std::nullopt;
            const std::optional<std::uint32_t> m = mask ? number(*mask, "mask", 0xffffffffu) : 0xffffffffu;
            if (!v || !m) continue;
            id = {*v, *m};
            if ((id.value & ~id.mask) != 0) {
                faults_.add(value->mark(), concat("identifier ", hex(id.value, 8), " is wider than its mask ",
                                                  hex(id.mask, 8)));
                continue;
            }
            if (std::find(parts.identifiers.begin(), parts.identifiers.end(), id) != parts.identifiers.end()) {
                faults_.add(item.mark(), concat("identifier ", hex(id.value, 8), "/", hex(id.mask, 8), " is given twice"));
                continue;
            }
            parts.identifiers.push_back(id);
        }
    }

    // "15-14" or "10": a field's bits, highest first, inside a 16-bit word.
    std::optional<std::pair<unsigned, unsigned>> bits(const yaml::Node& node) {
        const std::optional<std::string> text = scalar(node, "bits");
        if (!text) return std::nullopt;
        const std::size_t dash = text->find('-');
        try {
            const std::uint32_t hi = parseWord(text->substr(0, dash));
            const std::uint32_t lo = dash == std::string::npos ? hi : parseWord(text->substr(dash + 1));
            if (hi < lo) {
                faults_.add(node.mark(), concat("bits ", quote(*text), ": the highest bit comes first (", decimal(lo),
                                                "-", decimal(hi), ")"));
                return std::nullopt;
            }
            if (hi > 15) {
                faults_.add(node.mark(), concat("bits ", quote(*text), " are outside the 16-bit word (15-0)"));
                return std::nullopt;
            }
            return std::pair{static_cast<unsigned>(hi), static_cast<unsigned>(lo)};
        } catch (const Refused& e) {
            faults_.add(node.mark(), concat("bits ", quote(*text), ": expected HI-LO or BIT, ", e.what()));
            return std::nullopt;
        }
    }

    std::optional<Access> access(const yaml::Node& node) {
        const std::optional<std::string> text = scalar(node, "access");
        if (!text) return std::nullopt;
        if (const std::optional<Access> a = ZovIvidov::accessNamed(*text)) return a;
        faults_.add(node.mark(), concat("access ", quote("'" + *text + "'"), " is none of RW, RO, LH, LL, RC, SC"));
        return std::nullopt;
    }

    void enumerators(const yaml::Node& node, Field& f) {
        if (!node.isMap()) {
            faults_.add(node.mark(), "values is a mapping of enumerators to their numbers: {name: number}");
            return;
        }
        std::map<std::uint32_t, std::string> numbers;
        std::set<std::string> names;
        for (std::size_t i = 0; i + 1 < node.size(); i += 2) {
            const yaml::Node key = node.child(i), value = node.child(i + 1);
            const std::string n = name(key, "enumerator");
            const std::optional<std::uint32_t> number = this->number(value, concat("enumerator ", quote(n)), 0xffffffffu);
            if (n.empty() || !number) continue;
            if (!names.insert(n).second) {
                faults_.add(key.mark(), concat("enumerator ", quote(n), " of ", quote(f.name), " is given twice"));
                continue;
            }
            if (*number > (f.mask >> f.lo)) {
                faults_.add(value.mark(), concat("enumerator ", quote(n), " ", decimal(*number), " does not fit the ",
                                                      decimal(f.width()), f.width() == 1 ? " bit of " : " bits of ",
                                                      quote(f.name)));
                continue;
            }
            if (const auto [at, added] = numbers.emplace(*number, n); !added) {
                faults_.add(value.mark(), concat("enumerators ", quote(at->second), " and ", quote(n), " of ", quote(f.name),
                                                      " are both ", decimal(*number)));
                continue;
            }
            f.enumerators.push_back({n, *number});
        }
    }

    // A field as the file has it, its texts made from it.
    std::optional<Field> field(const yaml::Node& node, const std::string& owner) {
        const auto k = keys(node, "a field", {"name", "bits", "access", "description", "values"});
        const std::optional<yaml::Node> nameNode = required(k, node, "name", "a field");
        const std::optional<yaml::Node> bitsNode = required(k, node, "bits", "a field");
        const std::optional<yaml::Node> accessNode = required(k, node, "access", "a field");
        Field f;
        if (nameNode) f.name = name(*nameNode, "field");
        if (f.name == "value") faults_.add(nameNode->mark(), "field value: the name is the word's own");
        const auto b = bitsNode ? bits(*bitsNode) : std::nullopt;
        const auto a = accessNode ? access(*accessNode) : std::nullopt;
        if (const auto d = optional(k, "description")) f.description = line(*d, "description");
        if (!b || !a || f.name.empty()) return std::nullopt;
        f.hi = b->first;
        f.lo = b->second;
        f.mask = ((std::uint32_t{1} << f.width()) - 1) << f.lo;
        f.access = *a;
        if (const auto v = optional(k, "values")) enumerators(*v, f);
        f.type = f.enumerators.empty() ? concat("U", decimal(f.width())) : concat(owner, "::", f.name);
        if (f.enumerators.empty()) {
            f.rangeMessage = rangeMessage(f.width());
        } else {
            std::string list;
            for (const Enumerator& e : f.enumerators) list.append(list.empty() ? "" : ", ").append(e.name).append(" ").append(decimal(e.number));
            f.rangeMessage = concat(f.type, " has no enumerator of that number: ", list);
        }
        if (f.width() <= Field::keptWidth) {
            for (std::uint32_t n = 0; n < (1u << f.width()); ++n) f.texts.push_back(textOfNumber(f, n));
        }
        return f;
    }

    // A model file's text of a field's number, as the library writes a
    // compiled type's: the number, an enumerator in apostrophes, and a
    // number that is no enumerator as TYPE(N).
    static std::string textOfNumber(const Field& f, std::uint32_t n) {
        if (f.enumerators.empty()) return decimal(n);
        if (const Enumerator* e = f.enumerator(n)) return concat("'", e->name, "'");
        return concat(f.type, "(", decimal(n), ")");
    }

    // The compiled register type a file's `type` names.
    // The type a register names: a compiled type (Temperature), or the
    // type of a register of a model it extends, or that one extends, also
    // one replaced on the way (ieee802.3::basicStatus under builtin).
    const Description* typeOf(const yaml::Node& node, const Model::Parts& parts) {
        const std::string text = scalar(node, "type").value_or("");
        if (text.empty()) return nullptr;
        const Description* d = builtin().named(text);
        if (d != nullptr && d->type != nullptr && d->place() != nullptr && d->typeName == d->layout->fullName &&
            (text == d->typeName || text == d->shortName)) {
            return d;
        }
        std::vector<const Description*> own;  // the file types of every model extended
        std::function<void(const Model&)> visit = [&](const Model& m) {
            for (const auto& base : m.bases()) visit(*base);
            for (const Description& r : m.own()) {
                if (r.modelled() && r.type == nullptr && r.typeName == concat(m.name(), "::", r.name)) own.push_back(&r);
            }
        };
        for (const auto& base : parts.bases) visit(*base);
        for (const Description* r : own) {
            if (r->typeName == text) return r;
        }
        std::vector<std::string_view> names;
        for (const Description* r : builtin().registers()) {
            if (r->type != nullptr) names.push_back(r->shortName);
        }
        for (const Description* r : own) names.push_back(r->typeName);
        faults_.add(node.mark(), concat("type ", quote(text),
                                        " is no register type of the compiled family nor of a model extended",
                                        didYouMean(text, names)));
        return nullptr;
    }

    // true or false.
    std::optional<bool> boolean(const yaml::Node& node, std::string_view what) {
        const std::optional<std::string> text = scalar(node, what);
        if (!text) return std::nullopt;
        if (*text == "true") return true;
        if (*text == "false") return false;
        faults_.add(node.mark(), concat(what, " ", quote(*text), " is true or false"));
        return std::nullopt;
    }

    void registers(const yaml::Node& node, Model::Parts& parts);
    void extends(const yaml::Node& node, Model::Parts& parts);

    Faults& faults_;
    const ExtendedModel& extended_;
    std::vector<std::pair<Place, yaml::Mark>> placeMarks_;  // every place of a register, and where
};

void Reader::extends(const yaml::Node& node, Model::Parts& parts) {
    for (const yaml::Node& item : items(node, "extends", true)) {
        const std::optional<std::string> name = scalar(item, "a model extended");
        if (!name) continue;
        std::string why;
        std::shared_ptr<const Model> base = extended_(*name, why);
        if (base == nullptr) {
            faults_.add(item.mark(), concat("extends ", quote(*name), ": ", why));
            continue;
        }
        parts.extends.push_back(*name);
        parts.bases.push_back(std::move(base));
    }
}

void Reader::registers(const yaml::Node& node, Model::Parts& parts) {
    std::map<std::string, yaml::Mark> names;  // every name of a register of the file, and where
    std::map<Place, std::pair<std::string, yaml::Mark>> places;
    int id = 2;
    for (const yaml::Node& item : items(node, "registers")) {
        const auto k = keys(item, "a register",
                            {"name", "place", "places", "ieee", "aliases", "description", "reset", "readWhole", "type",
                             "fields"});
        Description d;
        d.id = id++;
        const std::optional<yaml::Node> nameNode = required(k, item, "name", "a register");
        if (nameNode) d.name = name(*nameNode, "register");
        auto claim = [&](const std::string& n, const yaml::Node& at) {
            if (n.empty()) return;
            if (const auto [known, added] = names.emplace(n, at.mark()); !added) {
                faults_.add(at.mark(), concat("name ", quote(n), " is used twice (line ", decimal(known->second.line + 1), ")"));
            }
        };
        if (nameNode) claim(d.name, *nameNode);
        // Its places.
        const std::optional<yaml::Node> place = optional(k, "place"), several = optional(k, "places");
        if (place && several) faults_.add(several->mark(), "a register has place or places, not both");
        if (!place && !several && item.isMap()) faults_.add(item.mark(), "a register has no place (a required key)");
        std::vector<yaml::Node> placeNodes;
        if (place) placeNodes.push_back(*place);
        if (several) placeNodes = items(*several, "places", true);
        for (const yaml::Node& p : placeNodes) {
            const std::optional<std::string> text = scalar(p, "a place");
            if (!text) continue;
            try {
                const Place at = placeNamed(*text);
                if (std::find(d.places.begin(), d.places.end(), at) != d.places.end()) {
                    faults_.add(p.mark(), concat("place ", at.text(), " is given twice"));
                    continue;
                }
                if (const auto [known, added] = places.emplace(at, std::pair(d.name, p.mark())); !added) {
                    faults_.add(p.mark(), concat("registers ", quote(known->second.first), " and ", quote(d.name), " are both at ",
                                                 at.text(), " (line ", decimal(known->second.second.line + 1), ")"));
                    continue;
                }
                d.places.push_back(at);
                placeMarks_.emplace_back(at, p.mark());
            } catch (const Refused& e) {
                faults_.add(p.mark(), e.what());
            }
        }
        if (const auto ieee = optional(k, "ieee")) {
            d.ieee = name(*ieee, "ieee");
            claim(d.ieee, *ieee);
        }
        if (const auto aliases = optional(k, "aliases")) {
            for (const yaml::Node& a : items(*aliases, "aliases", true)) {
                d.aliases.push_back(name(a, "alias"));
                claim(d.aliases.back(), a);
            }
        }
        if (const auto text = optional(k, "description")) d.description = line(*text, "description");
        if (const auto reset = optional(k, "reset")) {
            if (const auto n = number(*reset, "reset", 0xffff)) d.reset = static_cast<std::uint16_t>(*n);
        }
        if (const auto whole = optional(k, "readWhole")) d.readWhole = boolean(*whole, "readWhole").value_or(true);
        // Its type: one named, or its own fields.
        const Description* compiled = nullptr;
        if (const auto type = optional(k, "type")) compiled = typeOf(*type, parts);
        std::vector<std::pair<Field, yaml::Mark>> fields;
        const std::optional<yaml::Node> fieldsNode = optional(k, "fields");
        if (fieldsNode && !fieldsNode->isNull() && !(fieldsNode->isScalar() && fieldsNode->scalar().empty())) {
            for (const yaml::Node& f : items(*fieldsNode, "fields")) {
                if (std::optional<Field> read = field(f, d.name)) fields.emplace_back(std::move(*read), f.mark());
            }
        }
        // No two fields with one name or on one bit.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                const Field &a = fields[j].first, &b = fields[i].first;
                if (a.name == b.name) {
                    faults_.add(fields[i].second, concat("field ", quote(b.name), " is given twice (line ",
                                                         decimal(fields[j].second.line + 1), ")"));
                } else if (const std::uint32_t both = a.mask & b.mask) {
                    const unsigned bit = static_cast<unsigned>(std::countr_zero(both));
                    faults_.add(fields[i].second, concat("fields ", quote(a.name), " and ", quote(b.name), " both have bit ",
                                                         decimal(bit)));
                }
            }
        }
        if (compiled != nullptr) {
            describedAs(d, *compiled, fields, fieldsNode ? fieldsNode->mark() : item.mark(), fieldsNode.has_value(),
                        faults_);
        } else if (fieldsNode) {
            d.typeName = concat(parts.name, "::", d.name);
            d.shortName = d.name;
            d.wordType = "U16";
            d.wordBits = 0xffff;
            bool readOnly = !fields.empty();
            int fieldId = 3;
            for (auto& [f, at] : fields) {
                f.id = fieldId++;
                readOnly = readOnly && ZovIvidov::isReadOnly(f.access);
                d.fields.push_back(std::move(f));
            }
            d.access = readOnly ? Access::ro : Access::rw;
        }
        parts.registers.push_back(std::move(d));
    }
}

std::shared_ptr<const Model> Reader::model(const yaml::Node& root, std::string origin) {
    Model::Parts parts;
    parts.origin = std::move(origin);
    const auto k = keys(root, "a model", {"name", "description", "identifiers", "extends", "pageRegister", "registers"});
    if (const auto n = required(k, root, "name", "a model")) {
        const std::optional<std::string> given = scalar(*n, "model name");
        parts.name = given.value_or("");
        if (given && parts.name.empty()) {
            faults_.add(n->mark(), "model name is empty");
        } else if (!parts.name.empty() && !isModelName(parts.name)) {
            faults_.add(n->mark(), concat("model name ", quote(parts.name),
                                          " is no name: letters, digits, '.', '_' and '-'"));
        }
    }
    if (const auto d = optional(k, "description")) parts.description = line(*d, "description");
    if (const auto ids = optional(k, "identifiers")) identifiers(*ids, parts);
    if (const auto e = optional(k, "extends")) {
        extends(*e, parts);
    } else {
        // Every model extends the standard's registers unless it says not to.
        std::string why;
        if (std::shared_ptr<const Model> base = extended_(standardName, why)) {
            parts.extends.emplace_back(standardName);
            parts.bases.push_back(std::move(base));
        } else {
            faults_.add(root.mark(), concat("a model extends ", standardName, " unless it says extends: []; ", why));
        }
    }
    if (const auto page = optional(k, "pageRegister")) {
        if (const auto n = number(*page, "pageRegister", 31)) parts.pageRegister = *n;
    }
    if (const auto r = optional(k, "registers")) registers(*r, parts);
    // A model without pages has no place on a page but 0.
    bool paged = parts.pageRegister.has_value();
    for (const auto& base : parts.bases) paged = paged || base->paged();
    for (const auto& [place, at] : placeMarks_) {
        if (paged || place.device || place.page == 0) continue;
        faults_.add(at, concat("page ", decimal(place.page), " of ", place.text(), ": the model has no page register "
                                                                                 "(pageRegister, or a paged model it extends)"));
    }
    if (faults_.any()) faults_.refuse();
    return std::make_shared<const Model>(std::move(parts));
}

}  // namespace

ModelText parseModel(Source& source, std::string file) {
    ModelText parsed{source.name(), file.empty() ? source.name() : std::move(file), nullptr};
    std::string text;
    char buffer[64 * 1024];
    for (std::size_t n; (n = source.read(buffer, sizeof buffer)) > 0;) {
        text.append(buffer, n);
        if (text.size() > mostBytes) {
            throw Refused(concat(source.name(), ": larger than ", decimal(mostBytes), " bytes: no model file"));
        }
    }
    try {
        parsed.document = yaml::Document::parse(text);
    } catch (const yaml::Error& e) {
        Faults faults(source.name());
        faults.add(e.mark, e.what());
        faults.refuse();
    }
    return parsed;
}

std::string modelNameOf(const ModelText& text) {
    const yaml::Node root = text.root();
    for (std::size_t i = 0; root.isMap() && i + 1 < root.size(); i += 2) {
        if (root.child(i).scalar() == "name") return textOf(root.child(i + 1));
    }
    return {};
}

std::shared_ptr<const Model> readModel(const ModelText& text, const ExtendedModel& extended) {
    Faults faults(text.origin);
    Reader reader(faults, extended);
    return reader.model(text.root(), text.file);
}

std::shared_ptr<const Model> readModel(Source& source, const ExtendedModel& extended) {
    return readModel(parseModel(source), extended);
}

void takeType(Description& d, const Description& type) {
    Description typed = type;
    typed.model = nullptr;
    typed.id = d.id;
    typed.name = std::move(d.name);
    typed.ieee = std::move(d.ieee);
    typed.aliases = std::move(d.aliases);
    typed.description = std::move(d.description);
    typed.places = std::move(d.places);
    typed.reset = d.reset;
    typed.readWhole = d.readWhole;
    // A compiled type is named by its type's short name; a register of a
    // model by its own, which the register it takes the type of keeps.
    if (type.type == nullptr) typed.shortName = typed.name;
    d = std::move(typed);
}

std::shared_ptr<const Model> builtInModel(std::string_view text, std::string_view file, const ExtendedModel& extended) {
    TextSource source{std::string(text), std::string(file)};
    try {
        const ModelText parsed = parseModel(source);
        Faults faults(parsed.origin);
        Reader reader(faults, extended);
        return reader.model(parsed.root(), "");
    } catch (const ModelRefused& e) {
        std::string all = e.what();
        for (const std::string& f : e.faults) all.append("\n").append(f);
        throw std::logic_error(all);
    }
}

namespace {

// A text in single quotes, as YAML reads it back: a quote doubled.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) out.append(c == '\'' ? "''" : std::string(1, c));
    return out.append("'");
}

// A name written plain, but one that a YAML 1.1 reader takes for a boolean
// or null.
std::string plainName(std::string_view name) {
    // Built whole at first use: the language makes that thread-safe.
    static const std::set<std::string, std::less<>> special = {"y", "n", "yes", "no", "on", "off", "true", "false",
                                                                "null"};
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return special.contains(lower) ? quoted(name) : std::string(name);
}

std::string bitsText(const Field& f) {
    return f.hi == f.lo ? decimal(f.hi) : concat(decimal(f.hi), "-", decimal(f.lo));
}

void writeRegister(std::string& out, const Description& d) {
    out.append("  - name: ").append(plainName(d.name)).append("\n");
    if (d.places.size() == 1) {
        out.append("    place: ").append(quoted(d.places.front().text())).append("\n");
    } else {
        out.append("    places: [");
        for (std::size_t i = 0; i < d.places.size(); ++i) out.append(i ? ", " : "").append(quoted(d.places[i].text()));
        out.append("]\n");
    }
    if (!d.ieee.empty()) out.append("    ieee: ").append(plainName(d.ieee)).append("\n");
    if (!d.aliases.empty()) {
        out.append("    aliases: [");
        for (std::size_t i = 0; i < d.aliases.size(); ++i) out.append(i ? ", " : "").append(plainName(d.aliases[i]));
        out.append("]\n");
    }
    if (!d.description.empty()) out.append("    description: ").append(quoted(d.description)).append("\n");
    if (d.reset) out.append("    reset: ").append(hex(*d.reset, 4)).append("\n");
    if (!d.readWhole) out.append("    readWhole: false\n");
    if (!d.modelled()) return;
    if (d.type != nullptr) out.append("    type: ").append(d.shortName).append("\n");
    else if (d.typeName != concat(d.model->name(), "::", d.name)) out.append("    type: ").append(d.typeName).append("\n");
    if (d.fields.empty()) {
        out.append("    fields: []\n");
        return;
    }
    out.append("    fields:\n");
    for (const Field& f : d.fields) {
        out.append("      - {name: ").append(plainName(f.name)).append(", bits: ").append(bitsText(f));
        out.append(", access: ").append(ZovIvidov::accessName(f.access));
        if (!f.enumerators.empty()) {
            out.append(", values: {");
            for (std::size_t i = 0; i < f.enumerators.size(); ++i) {
                out.append(i ? ", " : "").append(plainName(f.enumerators[i].name)).append(": ");
                out.append(decimal(f.enumerators[i].number));
            }
            out.append("}");
        }
        if (!f.description.empty()) out.append(", description: ").append(quoted(f.description));
        out.append("}\n");
    }
}

}  // namespace

std::string modelFile(const Model& model) {
    std::string out = concat("# The model ", model.name(), " as a model file (docs/models.md), written by phyreg.\n");
    out.append("name: ").append(model.name()).append("\n");
    if (!model.description().empty()) out.append("description: ").append(quoted(model.description())).append("\n");
    if (!model.identifiers().empty()) {
        out.append("identifiers:\n");
        for (const Identifier& id : model.identifiers()) {
            out.append("  - {value: ").append(hex(id.value, 8)).append(", mask: ").append(hex(id.mask, 8)).append("}\n");
        }
    }
    out.append("extends: [");
    for (std::size_t i = 0; i < model.extends().size(); ++i) out.append(i ? ", " : "").append(model.extends()[i]);
    out.append("]\n");
    if (model.ownPageRegister()) out.append("pageRegister: ").append(decimal(*model.ownPageRegister())).append("\n");
    if (model.own().empty()) return out;
    out.append("registers:\n");
    for (const Description& d : model.own()) writeRegister(out, d);
    return out;
}

std::shared_ptr<const Model> readModel(Source& source) {
    return readModel(source, [](std::string_view name, std::string& why) -> std::shared_ptr<const Model> {
        for (const auto& m : builtinModels()) {
            if (m->name() == name) return m;
        }
        why = "no model of that name is built in";
        return nullptr;
    });
}

}  // namespace phyreg
