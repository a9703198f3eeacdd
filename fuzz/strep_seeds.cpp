// SPDX-License-Identifier: MIT
// Writes the fuzzers' seed corpora and dictionary from the writers' own
// output: for the text fuzzer one file per sample value of every type (its
// type's index byte, then its text); for the generic fuzzer the same, and
// for a class type each again with the next sample picked as the other
// instance and its attributes' texts after the text, each after a NUL (an
// empty one where the attribute is read by a call); and every literal and
// name of the text form.
//
//   strep_seeds <corpus dir> <dictionary file> <generic corpus dir>
#include "AllRegisters.h"
#include "StrepFuzz.h"
#include "strep/Samples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

void writeSeed(const std::filesystem::path& dir, std::size_t first, const std::string& name, const std::string& text) {
    std::ofstream out(dir / ("seed-" + name), std::ios::binary);
    out.put(static_cast<char>(first));
    out << text;
}

// NUL, then the text of each attribute of `other` as generic access reads it.
std::string attributeTexts(const Qim::Ptr<Qim::GenericIf>& other) {
    std::string texts;
    for (const auto& a : other->type()->attributes()) {
        texts += '\0';
        try {
            texts += other->attributeOp({a->id(), 0}, nullptr, nullptr)->strRep().view();
        } catch (const Qim::Exception&) {
            // a method: read only by a call
        }
    }
    return texts;
}

// A dictionary entry: the text in double quotes, with \ and " escaped.
std::string entry(const std::string& text) {
    std::string r = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') r += '\\';
        r += c;
    }
    return r + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <corpus dir> <dictionary file> <generic corpus dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1], genericDir = argv[3];
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(genericDir);
    std::set<std::string> words = {"Value", "**", "{", "}", "(", ")", ",", ":", "True", "False", "0x", "-", "\\'"};
    for (std::size_t type = 0; type < ZovFuzz::Types::size; ++type) {
        ZovFuzz::withType(type, [&]<class T>() {
            const std::vector<T> samples = ZovTest::samples<T>();
            for (std::size_t n = 0; n < samples.size(); ++n) {
                const std::string name = std::to_string(type) + "-" + std::to_string(n);
                const std::string text = ZovFuzz::readableText(samples[n]);
                writeSeed(dir, type, name, text);
                writeSeed(genericDir, type, name, text);
                if constexpr (!std::is_enum_v<T>) {
                    // The type byte's quotient picks the other instance; one
                    // that the byte cannot say is left out.
                    const std::size_t other = (n + 1) % samples.size();
                    const std::size_t first = type + other * ZovFuzz::Types::size;
                    if (first <= 255)
                        writeSeed(genericDir, first, name + "-" + std::to_string(other),
                                  text + attributeTexts(ZovFuzz::wrapped(samples[other], false)));
                }
            }
            if constexpr (ZovIvidov::detail::HasStrepForm<T>) {
                words.insert(std::string("'") + T::qimFullName + "'");
                ZovTest::forEachAttribute<T>([&](auto a) { words.insert(std::string("'") + decltype(a)::name + "'"); });
            } else {
                for (const auto& e : ZovIvidov::detail::EnumInfo<T>::entries) words.insert(std::string("'") + e.name + "'");
            }
        });
    }
    std::ofstream dict(argv[2]);
    for (const std::string& w : words) dict << entry(w) << "\n";
    dict << "\"\\x00\"\n";  // the generic fuzzer's separator
    return dict ? 0 : 1;
}
