// SPDX-License-Identifier: MIT
// A console reporter that also prints, for each (label, measured, baseline)
// pair of benchmark names, the measured time over the baseline's, so every
// benchmark states its result against a baseline of the same run.  A
// benchmark that stopped with an error makes the program fail.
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
            if (r.error_occurred) failed_ = true;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const std::string& name = r.run_name.function_name;
            if (times_.find(name) == times_.end()) order_.push_back(name);
            times_[name] = {r.GetAdjustedRealTime(), benchmark::GetTimeUnitString(r.time_unit), r.counters};
        }
    }

    // Time and unit per label: the lines that bench/compare.sh gathers.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %12s %4s %8s\n", "", "measured", "baseline", "difference", "", "ratio");
        for (const Pair& p : pairs_) {
            const auto m = times_.find(p.measured), b = times_.find(p.baseline);
            if (m == times_.end() || b == times_.end() || b->second.time <= 0) continue;
            std::printf("%-32s %12.1f %12.1f %12.1f %4s %8.2f\n", p.label.c_str(), m->second.time, b->second.time,
                        m->second.time - b->second.time, m->second.unit, m->second.time / b->second.time);
        }
    }

    bool failed() const { return failed_; }

protected:
    // The median time of a benchmark by its function's name; 0 if it did not run.
    double time(const std::string& name) const {
        const auto t = times_.find(name);
        return t == times_.end() ? 0 : t->second.time;
    }
    // The counter `counter` of a benchmark's median run, or null.
    const benchmark::Counter* counter(const std::string& name, const std::string& counter) const {
        const auto t = times_.find(name);
        if (t == times_.end()) return nullptr;
        const auto c = t->second.counters.find(counter);
        return c == t->second.counters.end() ? nullptr : &c->second;
    }
    // The benchmarks that ran, in the order they reported.
    const std::vector<std::string>& order() const { return order_; }

private:
    struct Time {
        double time;
        const char* unit;
        benchmark::UserCounters counters;
    };
    std::vector<Pair> pairs_;
    std::map<std::string, Time> times_;
    std::vector<std::string> order_;
    bool failed_ = false;
};

// Runs the registered benchmarks with the ratio table at the end; fails if
// any benchmark stopped with an error.
template <class Reporter = RatioReporter>
int runWithRatios(int argc, char** argv, std::vector<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    Reporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

}  // namespace ZovBench
