#include "Printer.h"

namespace phyreg {

void Printer::print(const Document& document) { print(document, true); }

void Printer::printLines(const Document& document) { print(document, false); }

void Printer::print(const Document& document, bool separated) {
    std::string& out = out_.buffer();
    if (json_) {
        // Text that is not UTF-8 (a string the library holds) becomes U+FFFD
        // rather than an exception.
        out.append(toJson(document).dump(pretty_ ? 2 : -1, ' ', false, Json::error_handler_t::replace));
        out.push_back('\n');
    } else {
        if (separated && !first_) out.push_back('\n');
        renderText(document, out);
    }
    first_ = false;
    if (out_.full()) out_.flush();
}

}  // namespace phyreg
