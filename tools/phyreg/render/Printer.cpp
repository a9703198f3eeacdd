// SPDX-License-Identifier: MIT
#include "render/Printer.h"

namespace phyreg::cli {

// Appends each document or part to the output's buffer as text or JSON, and flushes once the
// buffer is full. The two forms come in as callables, so just the one in use is built.
template <class Text, class ToJson>
void Printer::emit(bool separated, const Text& text, const ToJson& json, const Part* part) {
    std::string& out = out_.buffer();
    // A part that returns false here must leave the buffer untouched, as its full JSON is appended
    // next.
    if (json_ && !pretty_ && part != nullptr && part->appendCompactJson(out)) {
        out.push_back('\n');
    } else if (json_) {
        out.append(jsonText(json(), pretty_)).push_back('\n');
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
