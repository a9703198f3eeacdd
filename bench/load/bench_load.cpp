// SPDX-License-Identifier: MIT
// Loading the library (dlopen to its return: registration and
// introspection of every type included) against loading a trivial shared
// object of the same build, and against the floor the framework sets: a
// shared object with what the framework's contract asks of the library's
// types, making the library's framework calls at load, binding the
// framework's symbols the library binds, and nothing else (floor_gen.cpp).
// The floor without the bindings is measured too, for what they cost.
// Each load happens in a freshly started loader program, which already
// has libqim, so only the library's own load is timed.  The memory each
// load added (resident and mapped kB, medians) is reported beside the
// times, and as a ratio line of its own.
//
// The objects loaded are copies, each written whole, as an installation
// writes a library.  The file a linker leaves is written in many small
// pieces, and the kernel maps fewer of its pages at each fault: a larger
// object would pay for how it was written rather than for what it is.
#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Load {
    double seconds = -1.0, residentKiB = 0, mappedKiB = 0;
};

// `text` as one word of the shell's, whatever it holds.
std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The objects measured, copied whole into a folder of their own for the
// run, and removed after it.
struct Copies {
    std::filesystem::path folder;
    std::string trivial, library, floor, floorCalls;

    Copies() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zov-bench-load-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder = pattern;
        trivial = copied(ZOV_TRIVIAL_PATH);
        library = copied(ZOV_LIBRARY_PATH);
#ifdef ZOV_FLOOR_PATH
        floor = copied(ZOV_FLOOR_PATH);
        floorCalls = copied(ZOV_FLOOR_CALLS_PATH);
#endif
    }
    ~Copies() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    std::string copied(const char* path) const {
        const std::filesystem::path to = folder / std::filesystem::path(path).filename();
        std::error_code failed;
        std::filesystem::copy_file(path, to, failed);
        return failed ? std::string() : to.string();
    }
};
Copies copies;

// One dlopen of `path` in a fresh loader process.
Load loadOnce(const std::string& path) {
    if (path.empty()) return {};
    const std::string command = shellWord(ZOV_LOADER_PATH) + " " + shellWord(path);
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

void load(benchmark::State& state, const std::string& path) {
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

void loadTrivial(benchmark::State& state) { load(state, copies.trivial); }
void loadLibrary(benchmark::State& state) { load(state, copies.library); }

BENCHMARK(loadTrivial)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(loadLibrary)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
#ifdef ZOV_FLOOR_PATH
void loadFloor(benchmark::State& state) { load(state, copies.floor); }
void loadFloorCalls(benchmark::State& state) { load(state, copies.floorCalls); }
BENCHMARK(loadFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(loadFloorCalls)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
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
                                                  {"floor / floor without bindings", "loadFloor", "loadFloorCalls"},
#endif
                                                 });
}
