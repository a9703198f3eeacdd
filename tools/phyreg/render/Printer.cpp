// SPDX-License-Identifier: MIT
#include "render/Printer.h"

namespace phyreg::cli {

template <class Text, class ToJson>
void Printer::emit(bool separated, const Text& text, const ToJson& json, const Part* part) {
    std::string& out = out_.buffer();
    if (json_ && !pretty_ && part != nullptr && part->appendCompactJson(out)) {
        out.push_back('\n');
    } else if (json_) {
        // Text that is not UTF-8 (a string the library holds) becomes U+FFFD
        // rather than an exception.
        out.append(json().dump(pretty_ ? 2 : -1, ' ', false, Json::error_handler_t::replace)).push_back('\n');
    } else {
        if (separated && !first_) out.push_back('\n');
        text(out);
    }
    first_ = false;
    if (out_.full()) out_.flush();
}

void Printer::print(const Document& document) {
    emit(true, [&](std::string& out) { renderText(document, out); }, [&] { return toJson(document); }, nullptr);
}

void Printer::print(const Part& part) {
    emit(true, [&](std::string& out) { part.text(out); }, [&] { return part.json(); }, &part);
}

void Printer::printLines(const Part& part) {
    emit(false, [&](std::string& out) { part.text(out); }, [&] { return part.json(); }, &part);
}

}  // namespace phyreg::cli
