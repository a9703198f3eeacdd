#include "render/RecordView.h"

#include "render/View.h"

#include <phyreg/Names.h>
#include <phyreg/Number.h>

#include <algorithm>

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
    case AttributeRow::Source::field: return record.fields[row.index].text;
    case AttributeRow::Source::computed: return record.computed[row.index].text;
    case AttributeRow::Source::none: break;
    }
    return "-";
}

}  // namespace

Json recordJson(const Record& record) {
    Json json = Json::object();
    json["entry"] = record.entry ? Json(record.entry->name) : Json(nullptr);
    json["address"] = record.place ? Json{{"page", record.place->page}, {"offset", record.place->offset}} : Json(nullptr);
    json["type"] = record.type ? Json(record.type->fullName().charPtr()) : Json(nullptr);
    if (record.failed()) {
        json["word"] = nullptr;
        json["error"] = record.error;
        return json;
    }
    json["word"] = record.word;
    json["access"] = record.layout ? Json(ZovIvidov::accessName(record.layout->access)) : Json(nullptr);
    json["text"] = record.text.view();
    Json fields = Json::array(), computed = Json::array();
    if (record.type != nullptr) {
        for (const AttributeRow& row : View::of(*record.type).rows) {
            if (row.source == AttributeRow::Source::field) {
                const FieldValue& f = record.fields[row.index];
                fields.push_back({{"id", row.head["id"]},
                                  {"name", row.head["name"]},
                                  {"type", row.head["type"]},
                                  {"bits", row.head["bits"]},
                                  {"access", row.head["access"]},
                                  {"value", fieldValue(f)},
                                  {"text", f.text}});
            } else if (row.source == AttributeRow::Source::computed) {
                const ComputedValue& c = record.computed[row.index];
                computed.push_back({{"id", row.head["id"]},
                                    {"name", row.head["name"]},
                                    {"type", row.head["type"]},
                                    {"value", typedJson(c.value)},
                                    {"text", c.text}});
            }
        }
    }
    json["fields"] = std::move(fields);
    json["computed"] = std::move(computed);
    return json;
}

void appendRecordTable(std::string& out, const Record& record) {
    if (record.type == nullptr || record.failed()) return;
    const View& view = View::of(*record.type);
    if (view.rows.empty()) return;
    out.append(view.heading);
    for (const AttributeRow& row : view.rows) {
        const std::string_view text = rowText(row, record);
        const std::string_view prefix = row.prefix;
        out.append(text.empty() ? prefix.substr(0, prefix.find_last_not_of(' ') + 1) : prefix).append(text);
        out.push_back('\n');
    }
}

void RecordPart::text(std::string& out) const {
    static constexpr std::string_view names[] = {"line", "entry", "address", "type", "word"};
    const Record& r = record_;
    std::size_t width = r.failed() ? std::string_view("error").size() : 0;
    for (const Label label : labels_) width = std::max(width, names[static_cast<std::size_t>(label)].size());
    auto labelled = [&](std::string_view name) { out.append(name).append(width + 2 - name.size(), ' '); };
    for (const Label label : labels_) {
        labelled(names[static_cast<std::size_t>(label)]);
        switch (label) {
        case Label::line: appendDecimal(out, line_); break;
        case Label::entry: out.append(r.entry ? std::string_view(r.entry->name) : "-"); break;
        case Label::address:
            if (r.place) {
                appendDecimal(out, r.place->page);
                out.push_back(':');
                appendDecimal(out, r.place->offset);
            }
            break;
        case Label::type: out.append(r.type ? r.type->fullName().string().view() : "not modelled"); break;
        case Label::word:
            if (r.failed()) out.append("-");
            else appendWord(out, r.word);
            break;
        }
        out.push_back('\n');
    }
    if (r.failed()) {
        labelled("error");
        out.append(r.error).push_back('\n');
        return;
    }
    if (r.type != nullptr && !View::of(*r.type).rows.empty()) {
        out.push_back('\n');
        appendRecordTable(out, r);
    }
}

Json RecordPart::json() const {
    if (line_ == 0) return recordJson(record_);
    return {{"line", line_}, {"register", recordJson(record_)}};
}

}  // namespace phyreg::cli
