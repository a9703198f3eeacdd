// SPDX-License-Identifier: MIT
// Loading the library (dlopen to its return: registration and
// introspection of every type included) against loading a trivial shared
// object of the same build, and against the floor the framework sets: a
// shared object that makes the library's framework calls at load and
// nothing else (floor_gen.cpp).  Each load happens in a freshly started loader
// program, which already has libqim, so only the library's own load is
// timed.  The memory each load added (resident and mapped kB, medians) is
// reported beside the times, and as a ratio line of its own.
#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Load {
    double seconds = -1.0, residentKiB = 0, mappedKiB = 0;
};

// One dlopen of `path` in a fresh loader process.
Load loadOnce(const char* path) {
    const std::string command = std::string(ZOV_LOADER_PATH) + " " + path;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return {};
    Load l;
    double micros = -1.0;
    if (std::fscanf(out, "%lf %lf %lf", &micros, &l.residentKiB, &l.mappedKiB) != 3) micros = -1.0;
    if (pclose(out) != 0 || micros < 0) return {};
    l.seconds = micros / 1e6;
    return l;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void load(benchmark::State& state, const char* path) {
    std::vector<double> resident, mapped;
    for (auto _ : state) {
        const Load l = loadOnce(path);
        if (l.seconds < 0) {
            state.SkipWithError("dlopen failed");
            return;
        }
        state.SetIterationTime(l.seconds);
        resident.push_back(l.residentKiB);
        mapped.push_back(l.mappedKiB);
    }
    state.counters["residentKiB"] = median(resident);
    state.counters["mappedKiB"] = median(mapped);
}

void loadTrivial(benchmark::State& state) { load(state, ZOV_TRIVIAL_PATH); }
void loadLibrary(benchmark::State& state) { load(state, ZOV_LIBRARY_PATH); }

BENCHMARK(loadTrivial)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(loadLibrary)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
#ifdef ZOV_FLOOR_PATH
void loadFloor(benchmark::State& state) { load(state, ZOV_FLOOR_PATH); }
BENCHMARK(loadFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
#endif

// The ratio table, then the memory the library's load added against the
// trivial object's, resident kB, in the same line format.
class LoadReporter : public ZovBench::RatioReporter {
public:
    using RatioReporter::RatioReporter;

    void Finalize() override {
        RatioReporter::Finalize();
        const benchmark::Counter* resident[] = {counter("loadLibrary", "residentKiB"), counter("loadTrivial", "residentKiB")};
        const benchmark::Counter* mapped[] = {counter("loadLibrary", "mappedKiB"), counter("loadTrivial", "mappedKiB")};
        if (resident[0] == nullptr || resident[1] == nullptr || mapped[0] == nullptr || mapped[1] == nullptr) return;
        const double l = resident[0]->value, t = resident[1]->value;
        std::printf("%-32s %12.1f %12.1f %12.1f %4s %8.2f\n", "load memory / trivial shared object", l, t, l - t, "kB",
                    t > 0 ? l / t : 0.0);
        std::printf("%-32s %12.1f %12.1f %12.1f %4s\n", "load mapped (info)", mapped[0]->value, mapped[1]->value,
                    mapped[0]->value - mapped[1]->value, "kB");
    }
};

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios<LoadReporter>(argc, argv,
                                                 {{"load / trivial shared object", "loadLibrary", "loadTrivial"},
#ifdef ZOV_FLOOR_PATH
                                                  {"load / framework floor", "loadLibrary", "loadFloor"},
                                                  {"framework floor / trivial", "loadFloor", "loadTrivial"},
#endif
                                                 });
}
