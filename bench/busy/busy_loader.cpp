// SPDX-License-Identifier: MIT
// Started afresh for each measurement: `zov_bench_busy_loader PATH THREADS
// read|spin` starts THREADS threads that either look types up by full name
// and list the registry, or only spin, without pause; waits until each has
// gone round once; then opens the shared object at PATH, closes it again and
// prints the microseconds that took.  The loading thread keeps a core of its
// own and the other threads share the rest (where the machine has more than
// one), so that the figure shows what they cost the load rather than their
// share of one core: bench/compare.sh pins the benchmark programs, and with
// them this one, to a single core.
#include <Qim/IntrospectionReactor.h>
#include <Qim/QimType.h>

#include <dlfcn.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr const char* lookedUp = "ZovIvidov::CopperControl";

// Goes round until told to stop: looks up, lists and looks up again, or
// (`reads` false) only counts the rounds.
void goRound(bool reads, std::atomic<int>& ready, const std::atomic<bool>& stop, const cpu_set_t& cores) {
    sched_setaffinity(0, sizeof cores, &cores);  // where it cannot, the thread shares the loader's core
    bool counted = false;
    std::size_t seen = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        if (reads) {
            for (int i = 0; i < 16; ++i) seen += Qim::QimType::typeNode(lookedUp) != nullptr;
            seen += Qim::QimType::typeNodeNames().size();
        } else {
            ++seen;
        }
        if (!counted) {
            counted = true;
            ready.fetch_add(1, std::memory_order_release);
        }
    }
    if (seen == 0) std::abort();  // never: the builtins are listed; keeps the rounds' calls
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int threadCount = std::atoi(argv[2]);
    const bool reads = std::strcmp(argv[3], "read") == 0;
    Qim::IntrospectionReactor::global();  // libqim's own start-up is not the library's

    // The loader's core: the first it may run on; the other threads get the rest.
    cpu_set_t own, rest;
    CPU_ZERO(&own);
    CPU_ZERO(&rest);
    if (sched_getaffinity(0, sizeof own, &own) == 0) {
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &own)) ++first;
        CPU_ZERO(&own);
        CPU_SET(first, &own);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (cpu != first) CPU_SET(cpu, &rest);
        sched_setaffinity(0, sizeof own, &own);
    }

    std::atomic<int> ready{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) threads.emplace_back([&] { goRound(reads, ready, stop, rest); });
    while (ready.load(std::memory_order_acquire) < threadCount) std::this_thread::yield();

    const auto start = std::chrono::steady_clock::now();
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    const bool registered = handle != nullptr && Qim::QimType::typeNode(lookedUp) != nullptr;
    if (handle != nullptr) dlclose(handle);
    const auto end = std::chrono::steady_clock::now();

    stop.store(true, std::memory_order_relaxed);
    for (auto& t : threads) t.join();
    if (!registered) return 1;
    std::printf("%.3f\n", std::chrono::duration<double, std::micro>(end - start).count());
    return 0;
}
