// The text form against the standard library's conversions in the same run:
// the number form written (std::to_chars into a std::string) and parsed
// (std::from_chars), and the register map's constructor form written and
// parsed.  Prints ns per operation (median of 7 runs), the ratios and MB/s.
#include "Ratio.h"

#include <ZovIvidov/ZovIvidov.h>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <string>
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
        Qim::String8 s = valueToStrep(CopperStatus1(w[i]));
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
        CopperStatus1 r = Qim::strepToValue(texts[i], static_cast<CopperStatus1*>(nullptr));
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (count - 1);
    }
}

const Qim::String8& mapText() {
    static const Qim::String8 t = valueToStrep(AlaskaAddresses());
    return t;
}

void strepWriteMap(benchmark::State& state) {
    const AlaskaAddresses map;
    for (auto _ : state) {
        Qim::String8 s = valueToStrep(map);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mapText().length()));
}

void strepParseMap(benchmark::State& state) {
    const Qim::String8& text = mapText();
    for (auto _ : state) {
        AlaskaAddresses m = Qim::strepToValue(text, static_cast<AlaskaAddresses*>(nullptr));
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.length()));
}

// The machine is shared: each figure is the median of several runs.
#define ZOV_BENCH(f) BENCHMARK(f)->Repetitions(7)->ReportAggregatesOnly(true)

ZOV_BENCH(baselineWriteNumber);
ZOV_BENCH(strepWriteNumber);
ZOV_BENCH(baselineParseNumber);
ZOV_BENCH(strepParseNumber);
ZOV_BENCH(strepWriteMap);
ZOV_BENCH(strepParseMap);

// The ratio table, then the register map's text in MB/s.
class StrepReporter : public ZovBench::RatioReporter {
public:
    using RatioReporter::RatioReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                nsPerText_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        RatioReporter::Finalize();
        const double bytes = static_cast<double>(mapText().length());
        std::printf("\n%-28s %12s %12s  (the default map, %zu bytes)\n", "register map text", "ns/op", "MB/s",
                    mapText().length());
        for (const char* kind : {"WriteMap", "ParseMap"}) {
            const double ns = nsPerText_["strep" + std::string(kind)];
            if (ns > 0) std::printf("%-28s %12.0f %12.1f\n", kind, ns, bytes / ns * 1e3);
        }
    }

private:
    std::map<std::string, double> nsPerText_;
};

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios<StrepReporter>(argc, argv,
                                                  {{"word to text / to_chars", "strepWriteNumber", "baselineWriteNumber"},
                                                   {"word from text / from_chars", "strepParseNumber", "baselineParseNumber"}});
}
