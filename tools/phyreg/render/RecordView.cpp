// SPDX-License-Identifier: MIT
#include "render/RecordView.h"

#include <phyreg/Concat.h>

#include "render/JsonOut.h"
#include "render/View.h"

#include <phyreg/Number.h>

#include <algorithm>
#include <charconv>
#include <bit>
#include <unordered_map>

namespace phyreg::cli {

namespace {

// A record of a register at its place, whose lines and members up to the
// word are the same every time.
bool atItsPlace(const Record& r) {
    return !r.failed() && r.description != nullptr && r.place && r.description->place() != nullptr &&
           *r.place == *r.description->place();
}

template <class Out>
void writePlace(Out& o, const std::optional<Place>& place) {
    if (!place) return o.null();
    o.object([&] {
        if (place->device) {
            o.key("device");
            o.number(std::uint64_t{*place->device});
            o.key("register");
        } else {
            o.key("page");
            o.number(std::uint64_t{place->page});
            o.key("offset");
        }
        o.number(std::uint64_t{place->offset});
    });
}

template <class Out>
void writeBits(Out& o, std::uint32_t mask) {
    if (mask == 0) return o.null();
    o.object([&] {
        o.key("hi");
        o.number(std::uint64_t{31u - static_cast<unsigned>(std::countl_zero(mask))});
        o.key("lo");
        o.number(std::uint64_t{static_cast<unsigned>(std::countr_zero(mask))});
        o.key("mask");
        o.number(std::uint64_t{mask});
    });
}

template <class Out>
void writeTyped(Out& o, const Typed& value) {
    if (const auto* n = std::get_if<long long>(&value)) return o.number(*n);
    if (const auto* b = std::get_if<bool>(&value)) return o.boolean(*b);
    if (const auto* s = std::get_if<std::string>(&value)) return o.string(*s);
    o.null();
}

// {"id", "name", "type", "bits", "access"} of a row, then "value".
template <class Out>
void writeRowHead(Out& o, const AttributeRow& row, bool bitsAndAccess) {
    o.key("id");
    o.number(static_cast<long long>(row.id));
    o.key("name");
    o.string(row.name);
    o.key("type");
    if (row.type.empty()) o.null();
    else o.string(row.type);
    if (!bitsAndAccess) return;
    o.key("bits");
    writeBits(o, row.mask);
    o.key("access");
    if (row.access) o.string(ZovIvidov::accessName(*row.access));
    else o.null();
}

template <class Out>
void writeField(Out& o, const AttributeRow& row, const FieldValue& f) {
    o.object([&] {
        writeRowHead(o, row, true);
        o.key("value");
        const std::string_view enumerator = f.field->enumerators.empty() ? std::string_view() : f.enumerator();
        if (!enumerator.empty()) o.string(enumerator);
        else o.number(std::uint64_t{f.number});
        o.key("text");
        o.string(f.text());
    });
}

// The one writer of a record's JSON.
template <class Out>
void writeRecord(Out& o, const Record& r) {
    const Description* d = r.description;
    const View* kept = d != nullptr ? &View::of(*d) : nullptr;  // the pieces kept of a register at its place
    const View* view = r.modelled() ? kept : nullptr;
    const bool atPlace = atItsPlace(r);
    o.object([&] {
        auto head = [&](auto& h) {
            h.key("model");
            h.string(r.modelName());
            h.key("entry");
            if (d != nullptr && !d->name.empty()) h.string(d->name);
            else h.null();
            h.key("address");
            writePlace(h, r.place);
            h.key("type");
            if (r.modelled()) h.string(d->typeName);
            else h.null();
        };
        if (atPlace) o.keptMembers(kept->headJson, head);
        else head(o);
        o.key("word");
        if (r.failed()) {
            o.null();
            o.key("error");
            o.string(r.error);
            return;
        }
        char digits[12];
        const std::string_view word(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, r.word).ptr - digits));
        o.number(std::uint64_t{r.word});
        auto access = [&](auto& a) {
            a.key("access");
            if (view != nullptr && d->access) a.string(ZovIvidov::accessName(*d->access));
            else a.null();
        };
        if (kept != nullptr) o.keptMembers(kept->accessJson, access);
        else access(o);
        o.key("text");
        o.string(word);
        o.key("fields");
        o.array([&] {
            if (view == nullptr) return;
            for (const AttributeRow& row : view->rows) {
                if (row.source != AttributeRow::Source::field) continue;
                const FieldValue& f = r.fields[row.index];
                if (f.number < row.objects.size()) o.keptValue(row.objects[f.number], [&](auto& k) { writeField(k, row, f); });
                else writeField(o, row, f);
            }
        });
        o.key("computed");
        o.array([&] {
            if (view == nullptr) return;
            for (const AttributeRow& row : view->rows) {
                if (row.source != AttributeRow::Source::computed) continue;
                const ComputedValue& c = r.computed[row.index];
                o.object([&] {
                    writeRowHead(o, row, false);
                    o.key("value");
                    writeTyped(o, c.value);
                    o.key("text");
                    o.string(c.text);
                });
            }
        });
    });
}

// The text shown in a row of a field or a computed value.
std::string_view shownText(const AttributeRow& row, const Record& record) {
    switch (row.source) {
    case AttributeRow::Source::field: return record.fields[row.index].text();
    case AttributeRow::Source::computed: return record.computed[row.index].text;
    case AttributeRow::Source::word:
    case AttributeRow::Source::none: break;
    }
    return "-";
}

// The record's table into `line`, whose room is best made for view.most.
void appendTable(Chars& line, const View& view, const Record& record) {
    if (view.rows.empty()) return;
    line.put(view.heading);
    for (const AttributeRow& r : view.rows) {
        if (r.source == AttributeRow::Source::word) {
            line.put(r.prefix).number(record.word).put('\n');
            continue;
        }
        // A field's line is made the first time its number is shown, then
        // copied whole.
        if (r.source == AttributeRow::Source::field && !r.lines.empty()) {
            std::string& kept = r.lines[record.fields[r.index].number];
            if (kept.empty()) {
                Chars made(kept, r.prefix.size() + 33);
                putRow(made, r, record.fields[r.index].text());
            }
            line.put(kept);
            continue;
        }
        putRow(line, r, shownText(r, record));
    }
}

constexpr std::string_view labelNames[] = {"line", "entry", "address", "type", "word", "error"};

// Each label padded to `width`, the widest label of the lines above a record.
const std::vector<std::string>& paddedLabels(std::size_t width) {
    // Built whole at first use: the language makes that thread-safe.
    static const auto padded = [] {
        std::vector<std::vector<std::string>> all(8);
        for (std::size_t w = 0; w < all.size(); ++w) {
            for (std::string_view name : labelNames) {
                std::string text(name);
                text.resize(std::max(w, name.size()) + 2, ' ');
                all[w].push_back(std::move(text));
            }
        }
        return all;
    }();
    return padded[width];
}

}  // namespace

std::string rowText(const AttributeRow& row, const Record& record) {
    if (row.source == AttributeRow::Source::word) return decimal(record.word);
    return std::string(shownText(row, record));
}

Json rowValue(const AttributeRow& row, const Record& record) {
    Json value;
    JsonTree tree(value);
    switch (row.source) {
    case AttributeRow::Source::word: tree.number(std::uint64_t{record.word}); break;
    case AttributeRow::Source::field: {
        const FieldValue& f = record.fields[row.index];
        const std::string_view enumerator = f.field->enumerators.empty() ? std::string_view() : f.enumerator();
        if (!enumerator.empty()) tree.string(enumerator);
        else tree.number(std::uint64_t{f.number});
        break;
    }
    case AttributeRow::Source::computed: writeTyped(tree, record.computed[row.index].value); break;
    case AttributeRow::Source::none: break;
    }
    return value;
}

namespace {

class RecordAttributes : public Part {
public:
    explicit RecordAttributes(Record record) : record_(std::move(record)), view_(View::of(*record_.description)) {}

    std::string_view key() const override { return "attributes"; }
    void text(std::string& out) const override {
        Chars line(out, view_.most);
        appendTable(line, view_, record_);
    }
    Json json() const override {
        Json rows = Json::array();
        for (const AttributeRow& row : view_.rows) {
            rows.push_back(attributeJson(row.head, rowValue(row, record_), rowText(row, record_)));
        }
        return rows;
    }

private:
    Record record_;
    const View& view_;
};

}  // namespace

std::unique_ptr<const Part> recordAttributes(Record record) {
    return std::make_unique<RecordAttributes>(std::move(record));
}

Json recordJson(const Record& record) {
    Json json;
    JsonTree tree(json);
    writeRecord(tree, record);
    return json;
}

std::string fieldsSummary(const Record& r) {
    if (r.failed()) return r.error;
    std::string text;
    auto add = [&](std::string_view name, std::string_view value) {
        if (!text.empty()) text.push_back(' ');
        text.append(name).append("=").append(value);
    };
    for (const FieldValue& f : r.fields) {
        if (f.number != 0) add(f.field->name, f.text());
    }
    for (const ComputedValue& v : r.computed) add(v.computed->name, v.text);
    return text;
}

std::string againSummary(const Record& first, const Record& now) {
    if (now.failed()) return concat("read again: ", now.error);
    std::string text;
    for (std::size_t i = 0; i < first.fields.size() && i < now.fields.size(); ++i) {
        const FieldValue &was = first.fields[i], &is = now.fields[i];
        const ZovIvidov::Access access = was.field->access;
        if (was.number == is.number || access == ZovIvidov::Access::rc) continue;
        const bool latched = access == ZovIvidov::Access::ll || access == ZovIvidov::Access::lh;
        text.append(text.empty() ? "" : ", ")
            .append(concat(was.field->name, " ", was.text(), latched ? " (latched; now " : " (now ", is.text(), ")"));
    }
    return text;
}

void RecordPart::text(std::string& out) const {
    const Record& r = record_;
    const View* kept = r.description != nullptr ? &View::of(*r.description) : nullptr;
    const View* view = r.modelled() && !r.failed() ? kept : nullptr;
    std::size_t width = r.failed() ? labelNames[5].size() : 0;
    for (const Label label : labels_) width = std::max(width, labelNames[static_cast<std::size_t>(label)].size());
    const std::string_view entry =
        r.description && !r.description->name.empty() ? std::string_view(r.description->name) : "-";
    const std::string_view type = r.modelled() ? std::string_view(r.description->typeName) : "not modelled";
    const std::vector<std::string>& labels = paddedLabels(width);
    auto labelLine = [&](Chars& line, Label label) {
        line.put(labels[static_cast<std::size_t>(label)]);
        switch (label) {
        case Label::line: line.number(line_); break;
        case Label::entry: line.put(entry); break;
        case Label::address:
            if (r.place && r.place->device) line.put(r.place->text());
            else if (r.place) line.number(r.place->page).put(':').number(r.place->offset);
            break;
        case Label::type: line.put(type); break;
        case Label::word:
            if (r.failed()) line.put('-');
            else line.hex4(r.word).put(' ').number(r.word);
            break;
        }
        line.put('\n');
    };
    // The lines of a run of labels that depend on the register alone, kept
    // for it for these labels at this width.
    auto keptLines = [&](std::span<const Label> run) -> const std::string& {
        std::vector<View::Lines>& all = kept->labelLines;
        auto same = [&](const View::Lines& k) {
            return k.width == width && std::ranges::equal(k.run, run, [](int a, Label b) { return a == static_cast<int>(b); });
        };
        auto at = std::find_if(all.begin(), all.end(), same);
        if (at == all.end()) {
            std::vector<int> labels;
            for (const Label l : run) labels.push_back(static_cast<int>(l));
            at = all.insert(all.end(), {width, std::move(labels), {}});
            Chars line(at->text, 64);
            for (const Label label : run) labelLine(line, label);
        }
        return at->text;
    };
    Chars line(out, labels_.size() * (width + 3) + entry.size() + type.size() + 4 * 20 + 8 +
                        (r.failed() ? width + 3 + r.error.size() : 0) + (view != nullptr ? view->most : 0));
    const bool atPlace = atItsPlace(r);
    std::size_t i = 0;
    while (i < labels_.size()) {
        const Label label = labels_[i];
        if (label == Label::line || label == Label::word || !atPlace) {
            labelLine(line, label);
            ++i;
            continue;
        }
        std::size_t runEnd = i;
        while (runEnd < labels_.size() && labels_[runEnd] != Label::line && labels_[runEnd] != Label::word) ++runEnd;
        line.put(keptLines(labels_.subspan(i, runEnd - i)));
        i = runEnd;
    }
    if (r.failed()) {
        line.put(labels[5]).put(r.error).put('\n');
        return;
    }
    if (view == nullptr || view->rows.empty()) return;
    line.put('\n');
    appendTable(line, *view, r);
}

namespace {

// A record alone, or with the dump line it was read from ({"line", "register"}).
template <class Out>
void writeRecordOfLine(Out& o, const Record& r, std::size_t line) {
    if (line == 0) {
        writeRecord(o, r);
        return;
    }
    o.object([&] {
        o.key("line");
        o.number(std::uint64_t{line});
        o.key("register");
        writeRecord(o, r);
    });
}

}  // namespace

Json RecordPart::json() const {
    Json json;
    JsonTree tree(json);
    writeRecordOfLine(tree, record_, line_);
    return json;
}

bool RecordPart::appendCompactJson(std::string& out) const {
    JsonText text(out, 1024);
    writeRecordOfLine(text, record_, line_);
    return true;
}

}  // namespace phyreg::cli
