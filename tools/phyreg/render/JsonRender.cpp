// SPDX-License-Identifier: MIT
// Documents as JSON: an object with a member for each entry.
#include "render/Document.h"

namespace phyreg::cli {

// Turns a document into one JSON object, entry by entry, and writes JSON as text, indented by two
// or on a single line. Bytes that are not valid UTF-8 become replacement characters, where the
// default handler would make dump throw.
std::string jsonText(const Json& json, bool pretty) {
    return json.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

Json toJson(const Document& document) {
    Json json = Json::object();
    for (const Document::Entry& entry : document.entries) {
        if (const auto* s = std::get_if<Scalar>(&entry)) {
            json[std::string(s->key)] = jsonOf(s->cell);
        } else if (const auto* t = std::get_if<Table>(&entry)) {
            Json rows = Json::array();
            for (const auto& row : t->rows) {
                Json object = Json::object();
                for (std::size_t i = 0; i < row.size(); ++i) object[std::string(t->columns[i].key)] = jsonOf(row[i]);
                rows.push_back(std::move(object));
            }
            json[std::string(t->key)] = std::move(rows);
        } else if (const auto* d = std::get_if<Diagram>(&entry)) {
            Json fields = Json::array();
            for (const Diagram::Field& f : d->fields) {
                fields.push_back({{"name", f.name},
                                  {"bits", jsonOf(bitsCell(f.mask))},
                                  {"access", f.access},
                                  {"description", f.description.empty() ? Json(nullptr) : Json(f.description)}});
            }
            json[std::string(d->key)] = {{"width", d->width}, {"fields", std::move(fields)}};
        } else if (const auto* p = std::get_if<std::unique_ptr<const Part>>(&entry)) {
            if ((*p)->key().empty()) json.update((*p)->json());
            else json[std::string((*p)->key())] = (*p)->json();
        }
    }
    return json;
}

}  // namespace phyreg::cli
