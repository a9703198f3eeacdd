// Loading the library (dlopen to its return: registration and
// introspection of all 25 types included) against loading a trivial shared
// object of the same build.  Each load happens in a freshly started loader
// program, which already has libqim, so only the library's own load is
// timed.
#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Seconds that dlopen of `path` took in a fresh loader process.
double loadSeconds(const char* path) {
    const std::string command = std::string(ZOV_LOADER_PATH) + " " + path;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return -1.0;
    double micros = -1.0;
    if (std::fscanf(out, "%lf", &micros) != 1) micros = -1.0;
    if (pclose(out) != 0) return -1.0;
    return micros < 0 ? -1.0 : micros / 1e6;
}

void load(benchmark::State& state, const char* path) {
    for (auto _ : state) {
        const double seconds = loadSeconds(path);
        if (seconds < 0) {
            state.SkipWithError("dlopen failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void loadTrivial(benchmark::State& state) { load(state, ZOV_TRIVIAL_PATH); }
void loadLibrary(benchmark::State& state) { load(state, ZOV_LIBRARY_PATH); }

BENCHMARK(loadTrivial)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(loadLibrary)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios(argc, argv, {{"load / trivial shared object", "loadLibrary", "loadTrivial"}});
}
