// SPDX-License-Identifier: MIT
// Fuzzes the text readers of every type.  The first byte picks the type,
// the rest is the text.  Any text may be refused with a range error; a text
// that is accepted must read back equal from what the writer makes of it.
// Anything else (another exception, a sanitizer report, a leak) is a
// finding.
#include "StrepFuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char* what, const Qim::String8& text) {
    std::fprintf(stderr, "strep fuzz: %s\n  text: %s\n", what, text.charPtr());
    std::abort();
}

template <class T>
void check(const Qim::String8& text) {
    T v;
    try {
        v = Qim::strepToValue(text, static_cast<T*>(nullptr));
    } catch (const Qim::RangeException&) {
        return;  // refused: fine, as long as it was refused cleanly
    }
    const Qim::String8 again(ZovFuzz::readableText(v));
    T back;
    try {
        back = Qim::strepToValue(again, static_cast<T*>(nullptr));
    } catch (const Qim::RangeException& e) {
        finding(e.what(), again);
    }
    if (!ZovFuzz::same(back, v)) finding("read back a different value", again);
    // The writer's own text, where it differs, fails exactly as documented.
    if constexpr (std::is_same_v<T, ZovIvidov::LedSetting>) {
        try {
            Qim::strepToValue(valueToStrep(v), static_cast<T*>(nullptr));
            finding("LedSetting text with its record pointer was accepted", valueToStrep(v));
        } catch (const Qim::RangeException& e) {
            if (e.text() != "LedSetting has no such attribute: ledCtrl") finding(e.what(), valueToStrep(v));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Qim::String8 text(reinterpret_cast<const char*>(data + 1), size - 1);
    ZovFuzz::withType(data[0] % ZovFuzz::Types::size, [&]<class T>() { check<T>(text); });
    return 0;
}
