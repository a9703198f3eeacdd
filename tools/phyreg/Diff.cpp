// diff: two dumps compared register by register, as diff compares files.
#include "Commands.h"
#include "Concat.h"
#include "Errors.h"
#include "Map.h"
#include "Names.h"
#include "Number.h"
#include "View.h"

#include <map>
#include <utility>

namespace phyreg {

namespace {

// The exit statuses of diff: 0 for no difference, 1 for some, 2 when the comparison could not be
// made in full.
constexpr int same = 0, different = 1, trouble = 2;

using Key = std::pair<std::uint32_t, std::uint32_t>;  // page, offset

// The line number is kept so that a later line for the same place can be refused with a pointer to
// the first.
struct Word {
    std::uint32_t word;
    std::size_t line;
};

// A dump as read: its words sorted by page and then offset, and the number of lines refused on the
// way.
struct Dump {
    std::string name;
    std::map<Key, Word> words;
    std::size_t refused = 0;
};

std::string placeText(const Key& k) { return placeCell(k.first, k.second).text; }

// Every word of a dump by place; a place given twice is refused.
Dump load(Context& c, std::string_view file) {
    const auto source = c.io.open(file);
    Dump dump{source->name(), {}, 0};
    dump.refused = readDump(*source, c.settings.dump, c.io, concat(dump.name, ": "), [&](const DumpLine& line) {
        // emplace leaves an existing entry alone, so the first word given for a place is the one
        // compared.
        const auto [at, added] = dump.words.emplace(Key{line.page, line.offset}, Word{line.word, line.number});
        if (!added) refuseGivenAgain(line, at->second.line);
    });
    return dump;
}

// One register that differs: a line a changed field in text, one object
// in JSON.
class Change : public Part {
public:
    // Keeps references to both dumps, so they have to outlive the object; runDiff makes it as a
    // temporary while both are in scope.
    Change(const Key& key, const Dump& a, const Dump& b) : key_(key), a_(a), b_(b) {
        const Entry* entry = entryAt(key.first, key.second);
        type_ = entry ? entry->type : nullptr;
        // Without a modelled type, or with the place in one dump only, there are no fields to
        // compare; fields_ stays empty and text() falls back on the words.
        if (type_ == nullptr || !old() || !now()) return;
        const View& view = View::of(*type_);
        // Both words are read through the same view, so index i means the same row in before,
        // after and view.rows.
        std::vector<Reading> before = readAll(view, valueFromWord(*type_, old()->word));
        std::vector<Reading> after = readAll(view, valueFromWord(*type_, now()->word));
        for (std::size_t i = 0; i < view.rows.size(); ++i) {
            // Fields are compared by the text they show. Rows of another kind, such as the whole
            // word, are passed over.
            if (view.rows[i].kindName != "field" || before[i].shown() == after[i].shown()) continue;
            fields_.push_back({&view.rows[i], std::move(before[i]), std::move(after[i])});
        }
    }

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        const std::string lead = concat(placeText(key_), " ", acceptedName(type_), " ");
        auto line = [&](std::string_view what, std::string_view before, std::string_view after) {
            // An empty after also drops the arrow, which gives the one-sided form used for a place
            // found in one dump only.
            out.append(lead).append(what).append(" ").append(before).append(after.empty() ? "" : " -> ");
            out.append(after).push_back('\n');
        };
        // With the place missing from one side, the line names the dump that has it and shows that
        // word.
        if (!now() || !old()) {
            line(concat("only in ", (now() ? b_ : a_).name), hex((now() ? now() : old())->word, 4), "");
            return;
        }
        for (const Field& f : fields_) {
            line(f.row->named.attr->name().string().view(), f.before.shown(), f.after.shown());
        }
        // The words differ but no field does, as when the register is not modelled or the change
        // lies in bits outside the fields. The whole word is shown so that the change still gets a
        // line.
        if (fields_.empty()) line("word", hex(old()->word, 4), hex(now()->word, 4));
    }

    Json json() const override {
        Json fields = Json::array();
        for (const Field& f : fields_) {
            fields.push_back({{"name", f.row->named.attr->name().charPtr()},
                              {"bits", f.row->head.at("bits")},
                              {"old", valueAndText(f.before)},
                              {"new", valueAndText(f.after)}});
        }
        // A place missing from a dump becomes null, which keeps it apart from a word of 0.
        const auto word = [](const Word* w) { return w ? Json(w->word) : Json(nullptr); };
        return {{"address", {{"page", key_.first}, {"offset", key_.second}}},
                {"type", type_ ? Json(type_->fullName().charPtr()) : Json(nullptr)},
                {"old", word(old())},
                {"new", word(now())},
                {"fields", std::move(fields)}};
    }

private:
    struct Field {
        const AttributeRow* row;
        Reading before, after;
    };

    // Returns a pointer into the dump's map, or null when the dump has no word there.
    static const Word* in(const Dump& d, const Key& k) {
        const auto at = d.words.find(k);
        return at == d.words.end() ? nullptr : &at->second;
    }
    const Word* old() const { return in(a_, key_); }
    const Word* now() const { return in(b_, key_); }

    Key key_;
    const Dump& a_;
    const Dump& b_;
    const QimType* type_;
    std::vector<Field> fields_;
};

}  // namespace

int runDiff(Context& c) {
    // Standard input can be read through just once, so it can't supply both dumps.
    if (c.arguments[0] == "-" && c.arguments[1] == "-") throw UsageError("diff reads standard input for one dump only");
    Dump a, b;
    try {
        // A page that doesn't suit the format is refused before either dump is opened.
        if (c.settings.dump.format) checkPage(*c.settings.dump.format, c.settings.dump);
        a = load(c, c.arguments[0]);
        b = load(c, c.arguments[1]);
    } catch (const Refused& e) {
        c.io.error(e.what());
        return trouble;
    }
    // Used as a sorted set: the union of both dumps' places, so changes come out by page and then
    // offset.
    std::map<Key, bool> places;
    for (const auto& [key, word] : a.words) places[key] = true;
    for (const auto& [key, word] : b.words) places[key] = true;
    bool differ = false;
    for (const auto& [key, unused] : places) {
        const auto inA = a.words.find(key), inB = b.words.find(key);
        // Places with equal words on both sides are skipped; a differing word or a missing side
        // counts as a difference.
        if (inA != a.words.end() && inB != b.words.end() && inA->second.word == inB->second.word) continue;
        differ = true;
        c.printer.printLines(Change(key, a, b));
    }
    // Refused lines outrank differences: one refused line and three changed registers give 2,
    // though the changes have been printed.
    if (a.refused + b.refused > 0) return trouble;
    return differ ? different : same;
}

}  // namespace phyreg
