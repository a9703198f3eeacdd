// SPDX-License-Identifier: MIT
#include "render/RecordView.h"

#include "render/View.h"

#include <phyreg/Names.h>
#include <phyreg/Number.h>

#include <algorithm>
#include <array>

namespace phyreg::cli {

namespace {

Json typedJson(const Typed& value) {
    struct Visit {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(long long n) const { return n; }
        Json operator()(bool b) const { return b; }
        Json operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visit{}, value);
}

// A field's typed value: an enumerator's name, or its number.
Json fieldValue(const FieldValue& f) {
    if (!f.layout->enumerators.empty()) {
        const std::string_view name = f.enumerator();
        return name.empty() ? Json(f.number) : Json(name);
    }
    return f.number;
}

// The text shown in the row, from the record.
std::string_view rowText(const AttributeRow& row, const Record& record) {
    switch (row.source) {
    case AttributeRow::Source::word: return record.text.view();
    case AttributeRow::Source::field: return record.fields[row.index].text();
    case AttributeRow::Source::computed: return record.computed[row.index].text;
    case AttributeRow::Source::none: break;
    }
    return "-";
}

// {"page", "offset"}, or {"device", "register"} for a Clause 45 place.
Json placeJson(const std::optional<Place>& place) {
    if (!place) return nullptr;
    if (place->device) return {{"device", *place->device}, {"register", place->offset}};
    return {{"page", place->page}, {"offset", place->offset}};
}

// A field of the record: {"id", "name", "type", "bits", "access", "value",
// "text"}.
Json fieldJson(const AttributeRow& row, const Record& record) {
    const FieldValue& f = record.fields[row.index];
    return {{"id", row.head["id"]},     {"name", row.head["name"]},     {"type", row.head["type"]},
            {"bits", row.head["bits"]}, {"access", row.head["access"]}, {"value", fieldValue(f)},
            {"text", f.text()}};
}

// The record's computed values: [{"id", "name", "type", "value", "text"}].
Json computedJson(const Record& record) {
    Json computed = Json::array();
    if (record.type == nullptr) return computed;
    for (const AttributeRow& row : View::of(*record.type).rows) {
        if (row.source != AttributeRow::Source::computed) continue;
        const ComputedValue& c = record.computed[row.index];
        computed.push_back({{"id", row.head["id"]},
                            {"name", row.head["name"]},
                            {"type", row.head["type"]},
                            {"value", typedJson(c.value)},
                            {"text", c.text}});
    }
    return computed;
}

std::string compact(const Json& json) { return jsonText(json); }

// A text JSON writes as it is between quotes: printable ASCII, no quote
// and no backslash.
bool plain(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

// The view of a record's type, kept by map entry: a dump asks for the same
// few over and over.
// The index of a record's entry in the default map, for what is kept by
// entry: a dump asks for the same few over and over.
std::size_t entryIndex(const Record& r) {
    static const std::vector<Entry>& map = defaultMap();
    return static_cast<std::size_t>(r.entry - map.data());
}

const View& viewOf(const Record& r) {
    if (r.entry == nullptr || r.entry->type != r.type) return View::of(*r.type);
    static std::vector<const View*> byEntry(defaultMap().size());
    const View*& view = byEntry[entryIndex(r)];
    if (view == nullptr) view = &View::of(*r.type);
    return *view;
}

}  // namespace

Json recordJson(const Record& record) {
    Json json = Json::object();
    json["entry"] = record.entry ? Json(record.entry->name) : Json(nullptr);
    json["address"] = placeJson(record.place);
    json["type"] = record.type ? Json(record.type->fullName().charPtr()) : Json(nullptr);
    if (record.failed()) {
        json["word"] = nullptr;
        json["error"] = record.error;
        return json;
    }
    json["word"] = record.word;
    json["access"] = record.layout ? Json(ZovIvidov::accessName(record.layout->access)) : Json(nullptr);
    json["text"] = record.text.view();
    json["fields"] = Json::array();
    if (record.type != nullptr) {
        for (const AttributeRow& row : View::of(*record.type).rows) {
            if (row.source == AttributeRow::Source::field) json["fields"].push_back(fieldJson(row, record));
        }
    }
    json["computed"] = computedJson(record);
    return json;
}

namespace {

// The record's table into `line`, whose room is best made for view.most.
void appendTable(Chars& line, const View& view, const Record& record) {
    if (view.rows.empty()) return;
    line.put(view.heading);
    for (const AttributeRow& r : view.rows) {
        // A field's line is made the first time its number is shown, then
        // copied whole.
        if (r.source == AttributeRow::Source::field && !r.lines.empty()) {
            std::string& kept = r.lines[record.fields[r.index].number];
            if (kept.empty()) {
                Chars made(kept, r.prefix.size() + 33);
                putRow(made, r, rowText(r, record));
            }
            line.put(kept);
            continue;
        }
        putRow(line, r, rowText(r, record));
    }
}

}  // namespace

std::string fieldsSummary(const Record& r) {
    if (r.failed()) return r.error;
    std::string text;
    auto add = [&](std::string_view name, std::string_view value) {
        if (!text.empty()) text.push_back(' ');
        text.append(name).append("=").append(value);
    };
    for (const FieldValue& f : r.fields) {
        if (f.number != 0) add(f.layout->name, f.text());
    }
    for (const ComputedValue& v : r.computed) add(v.layout->name, v.text);
    return text;
}

namespace {

constexpr std::string_view labelNames[] = {"line", "entry", "address", "type", "word", "error"};

// Each label padded to `width`, the widest label of the lines above a record.
const std::vector<std::string>& paddedLabels(std::size_t width) {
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

// The entry, address and type lines are the same for every record of a
// place of the map decoded as its type: made once for each entry and set
// of labels (a dump prints millions of them).
bool sameAsItsEntry(const Record& r) {
    return !r.failed() && r.entry != nullptr && r.type == r.entry->type && r.place && !r.place->device &&
           r.place->page == r.entry->page && r.place->offset == r.entry->offset;
}

}  // namespace

void RecordPart::text(std::string& out) const {
    const Record& r = record_;
    const View* view = r.type != nullptr && !r.failed() ? &viewOf(r) : nullptr;
    std::size_t width = r.failed() ? labelNames[5].size() : 0;
    for (const Label label : labels_) width = std::max(width, labelNames[static_cast<std::size_t>(label)].size());
    const std::string_view entry = r.entry ? std::string_view(r.entry->name) : "-";
    const std::string_view type = r.type ? r.type->fullName().string().view() : "not modelled";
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
            else line.hex4(r.word).put(' ').put(r.text.view());
            break;
        }
        line.put('\n');
    };
    // The lines of a run of labels that depend on the entry alone, kept by
    // entry for these labels at this width.
    auto entryLines = [&](std::span<const Label> run) -> const std::string& {
        struct Kept {
            std::size_t width;
            std::vector<Label> run;
            std::vector<std::string> byEntry;
        };
        static std::vector<Kept> kept;
        auto at = std::find_if(kept.begin(), kept.end(),
                               [&](const Kept& k) { return k.width == width && std::ranges::equal(k.run, run); });
        if (at == kept.end()) {
            at = kept.insert(kept.end(), {width, {run.begin(), run.end()}, std::vector<std::string>(defaultMap().size())});
        }
        std::string& lines = at->byEntry[entryIndex(r)];
        if (lines.empty()) {
            Chars line(lines, 64);
            for (const Label label : run) labelLine(line, label);
        }
        return lines;
    };
    Chars line(out, labels_.size() * (width + 3) + entry.size() + type.size() + 4 * 20 + 8 +
                        (r.failed() ? width + 3 + r.error.size() : 0) + (view != nullptr ? view->most : 0));
    {
        const bool asItsEntry = sameAsItsEntry(r);
        std::size_t i = 0;
        while (i < labels_.size()) {
            const Label label = labels_[i];
            if (label == Label::line || label == Label::word || !asItsEntry) {
                labelLine(line, label);
                ++i;
                continue;
            }
            std::size_t runEnd = i;
            while (runEnd < labels_.size() && labels_[runEnd] != Label::line && labels_[runEnd] != Label::word) ++runEnd;
            line.put(entryLines(labels_.subspan(i, runEnd - i)));
            i = runEnd;
        }
        if (r.failed()) {
            line.put(labels[5]).put(r.error).put('\n');
            return;
        }
        if (view != nullptr && !view->rows.empty()) line.put('\n');
    }
    if (view != nullptr) appendTable(line, *view, r);
}

Json RecordPart::json() const {
    if (line_ == 0) return recordJson(record_);
    return {{"line", line_}, {"register", recordJson(record_)}};
}

// As json() writes it, from pieces made by the same JSON writer once and
// kept: each entry's members up to the word, and each field's object by
// number.  A record of a place without its entry's type, one that could not
// be read and one of a wide field take json().
bool RecordPart::appendCompactJson(std::string& out) const {
    const Record& r = record_;
    if (!sameAsItsEntry(r)) return false;
    struct Pieces {
        std::string head, middle;  // up to the word; from the word to the text
    };
    static std::vector<Pieces> kept(defaultMap().size());
    Pieces* const at = &kept[entryIndex(r)];
    if (at->head.empty()) {
        Json head = recordJson(r);
        for (const char* later : {"word", "access", "text", "fields", "computed"}) head.erase(later);
        Pieces pieces{compact(head), {}};
        pieces.head.back() = ',';  // the object goes on
        pieces.head.append("\"word\":");
        pieces.middle = compact(Json{{"access", r.layout ? Json(ZovIvidov::accessName(r.layout->access)) : Json()}});
        pieces.middle.front() = ',';
        pieces.middle.back() = ',';
        pieces.middle.append("\"text\":\"");
        *at = std::move(pieces);
    }
    const View* view = r.type ? &viewOf(r) : nullptr;
    // Each field's object, made the first time its number is shown; each
    // computed value's object up to its value.
    std::array<const std::string*, 32> objects{};
    std::size_t fields = 0, size = at->head.size() + at->middle.size() + 160;
    if (view != nullptr) {
        for (const AttributeRow& row : view->rows) {
            if (row.source == AttributeRow::Source::computed) {
                if (row.objectHead.empty()) {
                    row.objectHead = compact(Json{{"id", row.head["id"]}, {"name", row.head["name"]},
                                                  {"type", row.head["type"]}, {"value", nullptr}});
                    row.objectHead.resize(row.objectHead.size() - 5);  // without null}
                }
                const ComputedValue& c = r.computed[row.index];
                if (!std::holds_alternative<long long>(c.value) && !std::holds_alternative<bool>(c.value)) return false;
                if (!plain(c.text)) return false;
                size += row.objectHead.size() + c.text.size() + 40;
            }
            if (row.source != AttributeRow::Source::field) continue;
            if (row.objects.empty() || fields == objects.size()) return false;
            std::string& kept = row.objects[r.fields[row.index].number];
            if (kept.empty()) kept = compact(fieldJson(row, r));
            objects[fields++] = &kept;
            size += kept.size() + 1;
        }
    }
    Chars json(out, size);
    if (line_ != 0) json.put("{\"line\":").number(line_).put(",\"register\":");
    json.put(at->head).number(r.word).put(at->middle).put(r.text.view()).put("\",\"fields\":[");
    for (std::size_t i = 0; i < fields; ++i) {
        if (i != 0) json.put(',');
        json.put(*objects[i]);
    }
    json.put("],\"computed\":[");
    bool first = true;
    for (const AttributeRow& row : view ? std::span<const AttributeRow>(view->rows) : std::span<const AttributeRow>()) {
        if (row.source != AttributeRow::Source::computed) continue;
        if (!first) json.put(',');
        first = false;
        const ComputedValue& c = r.computed[row.index];
        json.put(row.objectHead);
        if (const auto* n = std::get_if<long long>(&c.value)) {
            if (*n < 0) json.put('-');
            json.number(*n < 0 ? 0 - static_cast<unsigned long long>(*n) : static_cast<unsigned long long>(*n));
        } else {
            json.put(std::get<bool>(c.value) ? "true" : "false");
        }
        json.put(",\"text\":\"").put(c.text).put("\"}");
    }
    json.put("]}");
    if (line_ != 0) json.put('}');
    return true;
}

}  // namespace phyreg::cli
