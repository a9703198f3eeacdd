// A console reporter that also prints, for each (label, measured, baseline)
// pair of benchmark names, the measured time over the baseline's, so every
// benchmark states its result against a baseline of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ZovBench {

struct Pair {
    std::string label, measured, baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Keyed by the function's name; of repeated runs the median counts.
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            times_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %12s %8s\n", "", "measured", "baseline", "difference", "ratio");
        for (const Pair& p : pairs_) {
            const auto m = times_.find(p.measured), b = times_.find(p.baseline);
            if (m == times_.end() || b == times_.end() || b->second <= 0) continue;
            std::printf("%-28s %12.1f %12.1f %12.1f %8.2f\n", p.label.c_str(), m->second, b->second,
                        m->second - b->second, m->second / b->second);
        }
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> times_;
};

// Runs the registered benchmarks with the ratio table at the end.
inline int runWithRatios(int argc, char** argv, std::vector<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace ZovBench
