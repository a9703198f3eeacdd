// SPDX-License-Identifier: MIT
// Loading the library (dlopen and dlclose) while 15 threads look types up
// by full name and list the registry, against the same load in an idle
// process and beside 15 threads that only spin, in one run.  Each load
// happens in a freshly started loader program (busy_loader.cpp), as the
// library registers its types only when it is first loaded.
//
// The registration at load must not wait on the readers: goal, a ratio of at
// most 2 to the idle load.  The spinning threads touch no registry: what they
// cost the load (the kernel's work for a process whose other threads run, as
// when it maps pages) is not the registry's, and the second ratio, readers
// against spinners, is the registry's share alone.
#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int threads = 15;

// Seconds one load took in a fresh loader beside `count` threads doing
// `what` ("read" or "spin"); negative when it failed.
double loadOnce(int count, const char* what) {
    const std::string command =
        std::string(ZOV_LOADER_PATH) + " " + ZOV_LIBRARY_PATH + " " + std::to_string(count) + " " + what;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return -1.0;
    double micros = -1.0;
    if (std::fscanf(out, "%lf", &micros) != 1) micros = -1.0;
    if (pclose(out) != 0) micros = -1.0;
    return micros < 0 ? -1.0 : micros / 1e6;
}

void load(benchmark::State& state, int count, const char* what) {
    for (auto _ : state) {
        const double seconds = loadOnce(count, what);
        if (seconds < 0) {
            state.SkipWithError("the load failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void loadIdle(benchmark::State& state) { load(state, 0, "read"); }
void loadBesideSpinners(benchmark::State& state) { load(state, threads, "spin"); }
void loadBesideReaders(benchmark::State& state) { load(state, threads, "read"); }

BENCHMARK(loadIdle)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(loadBesideSpinners)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(loadBesideReaders)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios(argc, argv,
                                   {{"load with 15 readers / idle load", "loadBesideReaders", "loadIdle"},
                                    {"load with 15 readers / spinners", "loadBesideReaders", "loadBesideSpinners"}});
}
