// Generic access against the direct typed call, in one run: a field read by
// id (the result wrapper included), the same with the id looked up by name
// first, a write, clone(), the factories from an address and from text, and
// a registry lookup by full name.  Counts allocations per operation.
#include "Ratio.h"

#include <ZovIvidov/ZovIvidov.h>

#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>
#include <Qim/Strep.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Replaced allocation functions, to count; g++ takes the malloc/free pair
// for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace ZovIvidov;
using Qim::GenericIf;
using Qim::Ptr;
using Op = GenericIf::AttributeOp;

namespace {

// Calls of the general allocator per iteration (framework objects come
// from their own free lists once warm), as a counter of the benchmark.
class AllocationCount {
public:
    explicit AllocationCount(benchmark::State& state) : state_(state), start_(allocations.load()) {}
    ~AllocationCount() {
        state_.counters["mallocs/op"] = static_cast<double>(allocations.load() - start_) /
                                       static_cast<double>(state_.iterations());
    }

private:
    benchmark::State& state_;
    long start_;
};

const CopperStatus1 status(0x8c00);

Ptr<GenericIf> statusWrapper() {
    return CopperStatus1::_fwkType()->genericIf(static_cast<const void*>(&status), false);
}

void directRead(benchmark::State& state) {
    AllocationCount count(state);
    CopperStatus1 v = status;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(v.speedResolved());
    }
}

void genericReadById(benchmark::State& state) {
    const Ptr<GenericIf> w = statusWrapper();
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->attributeOp(Op{4, 0}, nullptr, nullptr));
}

void genericReadByName(benchmark::State& state) {
    const Ptr<GenericIf> w = statusWrapper();
    const Qim::String8 name("speedResolved");
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->attributeOp(Op{w->attributeId(name), 0}, nullptr, nullptr));
}

void directWrite(benchmark::State& state) {
    CopperStatus1 v = status;
    const U1 one(1);
    AllocationCount count(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(one);
        v.linkIs(one);
        benchmark::DoNotOptimize(v);
    }
}

void genericWrite(benchmark::State& state) {
    const Ptr<GenericIf> w = statusWrapper();
    const U1 one(1);
    const Ptr<GenericIf> value = U1::_fwkType()->genericIf(static_cast<const void*>(&one), false);
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->attributeOp(Op{5, 128}, nullptr, value));
}

void directCopy(benchmark::State& state) {
    AllocationCount count(state);
    for (auto _ : state) {
        CopperStatus1 copy = status;
        benchmark::DoNotOptimize(copy);
    }
}

void genericClone(benchmark::State& state) {
    const Ptr<GenericIf> w = statusWrapper();
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(w->clone());
}

void factoryFromAddress(benchmark::State& state) {
    Qim::QimType* type = CopperStatus1::_fwkType();
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(type->genericIf(static_cast<const void*>(&status), false));
}

void directParse(benchmark::State& state) {
    const Qim::String8 text("35840");
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(Qim::strepToValue<CopperStatus1>(text, nullptr));
}

void factoryFromText(benchmark::State& state) {
    Qim::QimType* type = CopperStatus1::_fwkType();
    const Qim::String8 text("35840");
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(type->genericIf(text, false));
}

void mapLookup(benchmark::State& state) {
    std::unordered_map<std::string_view, void*> map;
    for (const auto& n : Qim::QimType::typeNodeNames()) map[n.charPtr()] = nullptr;
    const std::string name = "ZovIvidov::CopperControl";
    for (auto _ : state) benchmark::DoNotOptimize(map.find(name));
}

void registryLookup(benchmark::State& state) {
    const std::string name = "ZovIvidov::CopperControl";
    for (auto _ : state) benchmark::DoNotOptimize(Qim::QimType::typeNode(std::string_view(name)));
}

BENCHMARK(directRead);
BENCHMARK(genericReadById);
BENCHMARK(genericReadByName);
BENCHMARK(directWrite);
BENCHMARK(genericWrite);
BENCHMARK(directCopy);
BENCHMARK(genericClone);
BENCHMARK(factoryFromAddress);
BENCHMARK(directParse);
BENCHMARK(factoryFromText);
BENCHMARK(mapLookup);
BENCHMARK(registryLookup);

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios(argc, argv,
                                   {{"read by id / direct", "genericReadById", "directRead"},
                                    {"read by name / direct", "genericReadByName", "directRead"},
                                    {"write / direct", "genericWrite", "directWrite"},
                                    {"clone / copy", "genericClone", "directCopy"},
                                    {"factory(address) / copy", "factoryFromAddress", "directCopy"},
                                    {"factory(text) / parse", "factoryFromText", "directParse"},
                                    {"registry / hash map", "registryLookup", "mapLookup"}});
}
