// The text form against the standard library's conversions in the same run:
// the number form written (std::to_chars into a std::string) and parsed
// (std::from_chars), and the register map's constructor form written and
// parsed.  Prints ns per operation (fastest of 7 runs), the ratios and MB/s.
#include <ZovIvidov/ZovIvidov.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace ZovIvidov;

namespace {

const std::vector<U32>& words() {
    static const std::vector<U32> w = [] {
        std::vector<U32> v(1024);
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

void perWord(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words().size()));
}

void baselineWriteNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (U32 w : words()) {
            char digits[16];
            const auto r = std::to_chars(digits, digits + sizeof digits, w);
            std::string s(digits, r.ptr);
            benchmark::DoNotOptimize(s);
        }
    }
    perWord(state);
}

void strepWriteNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (U32 w : words()) {
            Qim::String8 s = valueToStrep(CopperStatus1(w));
            benchmark::DoNotOptimize(s);
        }
    }
    perWord(state);
}

void baselineParseNumber(benchmark::State& state) {
    const auto& texts = numberTexts();
    for (auto _ : state) {
        for (const auto& s : texts) {
            U32 w = 0;
            const auto r = std::from_chars(s.data(), s.data() + s.size(), w);
            if (r.ptr != s.data() + s.size()) state.SkipWithError("junk");
            benchmark::DoNotOptimize(w);
        }
    }
    perWord(state);
}

void strepParseNumber(benchmark::State& state) {
    const auto& texts = numberStreps();
    for (auto _ : state) {
        for (const auto& s : texts) {
            CopperStatus1 r = Qim::strepToValue(s, static_cast<CopperStatus1*>(nullptr));
            benchmark::DoNotOptimize(r);
        }
    }
    perWord(state);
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

// The machine is shared: each figure is the fastest of several runs.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define ZOV_BENCH(f) BENCHMARK(f)->Repetitions(7)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)

ZOV_BENCH(baselineWriteNumber);
ZOV_BENCH(strepWriteNumber);
ZOV_BENCH(baselineParseNumber);
ZOV_BENCH(strepParseNumber);
ZOV_BENCH(strepWriteMap);
ZOV_BENCH(strepParseMap);

// Collects the times and prints ns per operation, strep/baseline and MB/s.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "min") continue;
            // Per word for the number form, per text for the register map.
            const bool perWord = r.run_name.function_name.find("Number") != std::string::npos;
            const double ops = perWord ? static_cast<double>(words().size()) : 1.0;
            nsPerOp_[r.run_name.function_name] = r.GetAdjustedRealTime() / ops;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-14s %12s %12s %10s\n", "number form", "strep ns/op", "base ns/op", "strep/base");
        for (const char* kind : {"WriteNumber", "ParseNumber"}) {
            const double strep = nsPerOp_["strep" + std::string(kind)];
            const double base = nsPerOp_["baseline" + std::string(kind)];
            if (base > 0) std::printf("%-14s %12.2f %12.2f %10.2f\n", kind, strep, base, strep / base);
        }
        const double bytes = static_cast<double>(mapText().length());
        std::printf("\n%-14s %12s %12s  (text of %zu bytes)\n", "register map", "ns/op", "MB/s", mapText().length());
        for (const char* kind : {"WriteMap", "ParseMap"}) {
            const double ns = nsPerOp_["strep" + std::string(kind)];
            if (ns > 0) std::printf("%-14s %12.0f %12.1f\n", kind, ns, bytes / ns * 1e3);
        }
    }

private:
    std::map<std::string, double> nsPerOp_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
