// Writes the fuzzer's seed corpus and dictionary from the writers' own
// output: one file per sample value of every type (its type's index byte,
// then its text), and every literal and name of the text form.
//
//   strep_seeds <corpus dir> <dictionary file>
#include "AllRegisters.h"
#include "StrepFuzz.h"
#include "strep/Samples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

void writeSeed(const std::filesystem::path& dir, std::size_t type, std::size_t n, const std::string& text) {
    std::ofstream out(dir / ("seed-" + std::to_string(type) + "-" + std::to_string(n)), std::ios::binary);
    out.put(static_cast<char>(type));
    out << text;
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus dir> <dictionary file>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::set<std::string> words = {"Value", "**", "{", "}", "(", ")", ",", ":", "True", "False", "0x", "-", "\\'"};
    for (std::size_t type = 0; type < ZovFuzz::Types::size; ++type) {
        ZovFuzz::withType(type, [&]<class T>() {
            std::size_t n = 0;
            for (const T& v : ZovTest::samples<T>()) writeSeed(dir, type, n++, ZovFuzz::readableText(v));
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
    return dict ? 0 : 1;
}
