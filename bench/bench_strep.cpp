// SPDX-License-Identifier: MIT
// The text form against what a user would take instead, in the same run:
// a register word written (std::to_chars into a std::string) and parsed
// (std::from_chars), and the default register map written and parsed as a
// whole document, against the same entries as a JSON document
// ({"copperControl": {"page": 0, "offset": 0}, ...}) written with
// RapidJSON's Writer and parsed into its DOM (nlohmann::json too, for
// information), where those are installed.  Prints ns per operation
// (median of 7 runs), the ratios and each document's MB/s.
#include "Ratio.h"

#include <ZovIvidov/ZovIvidov.h>

#include <benchmark/benchmark.h>

#ifdef ZOV_PEER_RAPIDJSON
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif
#ifdef ZOV_PEER_NLOHMANN
#include <nlohmann/json.hpp>
#endif

#include <array>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace ZovIvidov;

namespace {

constexpr std::size_t count = 1024;  // a power of two: the index wraps by masking

const std::vector<U32>& words() {
    static const std::vector<U32> w = [] {
        std::vector<U32> v(count);
        std::mt19937 rng(11);
        for (auto& x : v) x = rng() & 0xffff;
        return v;
    }();
    return w;
}

const std::vector<std::string>& numberTexts() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> v;
        for (U32 w : words()) v.push_back(std::to_string(w));
        return v;
    }();
    return t;
}

const std::vector<Qim::String8>& numberStreps() {
    static const std::vector<Qim::String8> t = [] {
        std::vector<Qim::String8> v;
        for (const auto& s : numberTexts()) v.emplace_back(s);
        return v;
    }();
    return t;
}

// One operation per iteration, over the same words in the same order.
void baselineWriteNumber(benchmark::State& state) {
    const auto& w = words();
    std::size_t i = 0;
    for (auto _ : state) {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, w[i]);
        std::string s(digits, r.ptr);
        benchmark::DoNotOptimize(s);
        i = (i + 1) & (count - 1);
    }
}

void strepWriteNumber(benchmark::State& state) {
    const auto& w = words();
    std::size_t i = 0;
    for (auto _ : state) {
        Qim::String8 s = valueToStrep(CopperControl(w[i]));
        benchmark::DoNotOptimize(s);
        i = (i + 1) & (count - 1);
    }
}

void baselineParseNumber(benchmark::State& state) {
    const auto& texts = numberTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& s = texts[i];
        U32 w = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), w);
        if (r.ptr != s.data() + s.size()) state.SkipWithError("junk");
        benchmark::DoNotOptimize(w);
        i = (i + 1) & (count - 1);
    }
}

void strepParseNumber(benchmark::State& state) {
    const auto& texts = numberStreps();
    std::size_t i = 0;
    for (auto _ : state) {
        CopperControl r = Qim::strepToValue<CopperControl>(texts[i], nullptr);  // as a consumer writes it
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (count - 1);
    }
}

// ---- the register map as a whole document

// What a reader of a map document takes out: every entry's (page, offset),
// in table order.
using Entries = std::array<std::pair<unsigned, unsigned>, AlaskaAddresses::Attributes::size>;

// Calls f(A{}) for the descriptor A of every entry, in table order.
template <class F>
void forEachEntry(F f) {
    [&]<class... A>(detail::AttrList<A...>) { (f(A{}), ...); }(AlaskaAddresses::Attributes{});
}

// The entries, each from take(A{}).
template <class Take>
Entries takeEntries(Take take) {
    Entries e;
    std::size_t i = 0;
    forEachEntry([&](auto a) { e[i++] = take(a); });
    return e;
}

Entries entriesOf(const AlaskaAddresses& map) {
    return takeEntries([&](auto a) {
        const Clause22Address c = decltype(a)::get(map);
        return std::pair<unsigned, unsigned>(c.page(), c.offset());
    });
}

const Entries& defaultEntries() {
    static const Entries e = entriesOf(AlaskaAddresses());
    return e;
}

const Qim::String8& mapText() {
    static const Qim::String8 t = valueToStrep(AlaskaAddresses());
    return t;
}

// Writes one document per iteration; `bytes` is its size.
template <class Write>
void writeMap(benchmark::State& state, std::size_t bytes, Write write) {
    for (auto _ : state) write();
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Parses one document of `bytes` per iteration and takes its entries out;
// the entries are checked once first.
template <class Parse>
void parseMap(benchmark::State& state, std::size_t bytes, Parse parse) {
    if (parse() != defaultEntries()) state.SkipWithError("the document read back other entries");
    for (auto _ : state) {
        Entries e = parse();
        benchmark::DoNotOptimize(e);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void strepWriteMap(benchmark::State& state) {
    const AlaskaAddresses map;
    writeMap(state, mapText().length(), [&] {
        Qim::String8 s = valueToStrep(map);
        benchmark::DoNotOptimize(s);
    });
}

void strepParseMap(benchmark::State& state) {
    const Qim::String8& text = mapText();
    parseMap(state, text.length(),
             [&] { return entriesOf(Qim::strepToValue(text, static_cast<AlaskaAddresses*>(nullptr))); });
}

#ifdef ZOV_PEER_RAPIDJSON
// The map as JSON: an object of every entry by name, each {"page": N,
// "offset": M}.  Names are passed with their lengths, as the text form's
// are known at compile time.
template <class Writer>
void writeJson(Writer& w, const AlaskaAddresses& map) {
    auto key = [&](std::string_view name) { w.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())); };
    w.StartObject();
    forEachEntry([&](auto a) {
        using A = decltype(a);
        const Clause22Address c = A::get(map);
        key(A::name);
        w.StartObject();
        key("page");
        w.Uint(c.page());
        key("offset");
        w.Uint(c.offset());
        w.EndObject();
    });
    w.EndObject();
}

const std::string& jsonText() {
    static const std::string t = [] {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        writeJson(w, AlaskaAddresses());
        return std::string(buffer.GetString(), buffer.GetSize());
    }();
    return t;
}

void rapidjsonWriteMap(benchmark::State& state) {
    const AlaskaAddresses map;
    writeMap(state, jsonText().size(), [&] {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        writeJson(w, map);
        benchmark::DoNotOptimize(buffer.GetString());
    });
}

// A member by name, looked up in the DOM as the text reader matches names.
const rapidjson::Value& member(const rapidjson::Value& object, std::string_view name) {
    return object.FindMember(rapidjson::StringRef(name.data(), name.size()))->value;
}

void rapidjsonParseMap(benchmark::State& state) {
    const std::string& text = jsonText();
    parseMap(state, text.size(), [&] {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        return takeEntries([&](auto a) {
            const rapidjson::Value& entry = member(doc, decltype(a)::name);
            return std::pair<unsigned, unsigned>(member(entry, "page").GetUint(), member(entry, "offset").GetUint());
        });
    });
}
#endif

#if defined(ZOV_PEER_RAPIDJSON) && defined(ZOV_PEER_NLOHMANN)
void nlohmannParseMap(benchmark::State& state) {
    const std::string& text = jsonText();
    parseMap(state, text.size(), [&] {
        const nlohmann::json doc = nlohmann::json::parse(text);
        return takeEntries([&](auto a) {
            const nlohmann::json& entry = *doc.find(decltype(a)::name);
            return std::pair<unsigned, unsigned>(entry.find("page")->get<unsigned>(),
                                                 entry.find("offset")->get<unsigned>());
        });
    });
}
#endif

// The machine is shared: each figure is the median of several runs.
#define ZOV_BENCH(f) BENCHMARK(f)->Repetitions(7)->ReportAggregatesOnly(true)

ZOV_BENCH(baselineWriteNumber);
ZOV_BENCH(strepWriteNumber);
ZOV_BENCH(baselineParseNumber);
ZOV_BENCH(strepParseNumber);
ZOV_BENCH(strepWriteMap);
ZOV_BENCH(strepParseMap);
#ifdef ZOV_PEER_RAPIDJSON
ZOV_BENCH(rapidjsonWriteMap);
ZOV_BENCH(rapidjsonParseMap);
#endif
#if defined(ZOV_PEER_RAPIDJSON) && defined(ZOV_PEER_NLOHMANN)
ZOV_BENCH(nlohmannParseMap);
#endif

// The ratio table, then each map document's size and MB/s.
class StrepReporter : public ZovBench::RatioReporter {
public:
    using RatioReporter::RatioReporter;

    void Finalize() override {
        RatioReporter::Finalize();
        std::printf("\n%-32s %12s %12s %12s\n", "register map document", "ns/op", "bytes", "MB/s");
        for (const std::string& name : order()) {
            if (const benchmark::Counter* bytes = counter(name, "bytes"))
                std::printf("%-32s %12.0f %12.0f %12.1f\n", name.c_str(), time(name), bytes->value,
                            bytes->value / time(name) * 1e3);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios<StrepReporter>(
        argc, argv,
        {{"word to text / to_chars", "strepWriteNumber", "baselineWriteNumber"},
         {"word from text / from_chars", "strepParseNumber", "baselineParseNumber"},
         {"map from text / RapidJSON", "strepParseMap", "rapidjsonParseMap"},
         {"map from text / nlohmann (info)", "strepParseMap", "nlohmannParseMap"},
         {"map to text / RapidJSON", "strepWriteMap", "rapidjsonWriteMap"}});
}
