// SPDX-License-Identifier: MIT
// Typed field access against the same shift and mask written by hand, over
// the same words.  Prints typed/hand per kind of field.
#include <ZovIvidov/ZovIvidov.h>

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace ZovIvidov;

namespace {

// Built once, on the first call, from a fixed seed, so the typed and the hand-written side of
// every pair work on identical data. Callers share this one vector by const reference.
const std::vector<U32>& words() {
    static const std::vector<U32> w = [] {
        std::vector<U32> v(4096);
        std::mt19937 rng(7);
        // The mask keeps each word to 16 bits, the width the fields lie in: the highest ones here
        // end at bit 15.
        for (auto& x : v) x = rng() & 0xffff;
        return v;
    }();
    return w;
}

// Reads: sum a field over all words.
template <class Get>
void readLoop(benchmark::State& state, Get get) {
    const auto& w = words();
    for (auto _ : state) {
        U32 sum = 0;
        for (U32 x : w) sum += get(x);
        // Without this use of the sum the compiler could drop the whole inner loop.
        benchmark::DoNotOptimize(sum);
    }
    // An item is one word, while the reported time is that of a full pass over all 4096.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.size()));
}

// Writes: set a field of every word to a value taken from the word itself.
template <class Set>
void writeLoop(benchmark::State& state, Set set) {
    // A private copy, because the loop writes in place and the shared words must stay as they are
    // for the other benchmarks.
    std::vector<U32> w = words();
    for (auto _ : state) {
        // The new value comes from the word as the previous pass left it, so both sides of a pair
        // must store the same bits to keep working on the same data.
        for (U32& x : w) x = set(x, x >> 3);
        // Letting the pointer escape and then clobbering memory makes the stores count as
        // observed; otherwise they could be removed or merged across passes.
        benchmark::DoNotOptimize(w.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w.size()));
}

void typedReadU1(benchmark::State& s) { readLoop(s, [](U32 x) { return U32(CopperControl(x).duplex().value()); }); }
// The hand-written reads keep the number in a byte as the field types do,
// so both loops sum the same data.
void handReadU1(benchmark::State& s) { readLoop(s, [](U32 x) { return U32(U8((x >> 8) & 1u)); }); }
void typedReadU3(benchmark::State& s) { readLoop(s, [](U32 x) { return U32(Control1000BaseT(x).testMode().value()); }); }
// For example 0xA000 >> 13 gives 5.
void handReadU3(benchmark::State& s) { readLoop(s, [](U32 x) { return U32(U8((x >> 13) & 7u)); }); }
void typedReadU8(benchmark::State& s) { readLoop(s, [](U32 x) { return U32(Status1000BaseT(x).idleErrorCount()); }); }
void handReadU8(benchmark::State& s) { readLoop(s, [](U32 x) { return x & 0xffu; }); }
void typedReadEnum(benchmark::State& s) { readLoop(s, [](U32 x) { return U32(CopperStatus1(x).speed()); }); }
void handReadEnum(benchmark::State& s) { readLoop(s, [](U32 x) { return (x >> 14) & 3u; }); }

void typedWriteU1(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) { CopperControl c(x); c.duplexIs(U1(n & 1u)); return c.value(); });
}
void handWriteU1(benchmark::State& s) {
    // Clears bit 8, then puts the new bit there: x = 0x0008 gives n = 1 and the result 0x0108.
    writeLoop(s, [](U32 x, U32 n) { return (x & ~(1u << 8)) | ((n & 1u) << 8); });
}
void typedWriteU3(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) { Control1000BaseT c(x); c.testModeIs(U3(n & 7u)); return c.value(); });
}
void handWriteU3(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) { return (x & ~(7u << 13)) | ((n & 7u) << 13); });
}
void typedWriteU8(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) { Status1000BaseT c(x); c.idleErrorCountIs(U8(n)); return c.value(); });
}
void handWriteU8(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) { return (x & ~0xffu) | (n & 0xffu); });
}
void typedWriteEnum(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) {
        CopperStatus1 c(x);
        c.speedIs(static_cast<CopperStatus1::Speed>(n));
        return c.value();
    });
}
void handWriteEnum(benchmark::State& s) {
    writeLoop(s, [](U32 x, U32 n) { return (x & ~(3u << 14)) | ((n & 3u) << 14); });
}

BENCHMARK(handReadU1);
BENCHMARK(typedReadU1);
BENCHMARK(handReadU3);
BENCHMARK(typedReadU3);
BENCHMARK(handReadU8);
BENCHMARK(typedReadU8);
BENCHMARK(handReadEnum);
BENCHMARK(typedReadEnum);
BENCHMARK(handWriteU1);
BENCHMARK(typedWriteU1);
BENCHMARK(handWriteU3);
BENCHMARK(typedWriteU3);
BENCHMARK(handWriteU8);
BENCHMARK(typedWriteU8);
BENCHMARK(handWriteEnum);
BENCHMARK(typedWriteEnum);

}  // namespace

int main(int argc, char** argv) {
    std::vector<ZovBench::Pair> pairs;
    // The element type is std::string so that == compares text and + joins it; the list itself
    // holds plain literals.
    for (const std::string op : {"Read", "Write"}) {
        for (const std::string field : {"U1", "U3", "U8", "Enum"}) {
            const std::string label = std::string("field ") + (op == "Read" ? "read " : "write ") + field;
            // The names must spell the registered functions exactly, as "typed" + "Read" + "U1"
            // does for typedReadU1. The reporter skips a pair whose name it cannot find, so a
            // renamed benchmark loses its row without an error.
            pairs.push_back({label + " / by hand", "typed" + op + field, "hand" + op + field});
        }
    }
    return ZovBench::runWithRatios(argc, argv, pairs);
}
