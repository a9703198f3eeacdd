// SPDX-License-Identifier: MIT
// Generic access against the direct typed call, in one run: a field read by
// id (the result wrapper included), the same with the id looked up by name
// first, a write by id and by name, clone(), the factories from an address
// and from text, and a registry lookup by full name.  Where RTTR is
// installed, the same class registered with it (every attribute a
// property with its getter and setter) is read and written the same ways,
// looked up by name and boxed in a variant.  Beside boxing, what a new
// counted object of a wrapper's size costs alone, made and released: a
// plain one from new and delete with an atomic count, and the framework's
// own (Qim::PtrInterface: its allocator, counts and virtual release).
// Counts allocations per operation.
#include "Ratio.h"

#include <ZovIvidov/ZovIvidov.h>

#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>
#include <Qim/Strep.h>

#include <benchmark/benchmark.h>

#ifdef ZOV_PEER_RTTR
#include <rttr/registration>
#include <rttr/type>
#endif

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

// One operation per iteration, its result kept, allocations counted.
template <class F>
void measure(benchmark::State& state, F operation) {
    AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(operation());
}

// The value every benchmark works on, its field `duplex` (a U1, id 9) and
// its text.
const CopperControl control(0x1140);
constexpr Qim::AttributeId duplexId = 9;
const char* const duplexName = "duplex";
const char* const fullName = "ZovIvidov::CopperControl";

Ptr<GenericIf> controlWrapper() {
    return CopperControl::_fwkType()->genericIf(static_cast<const void*>(&control), false);
}

Ptr<GenericIf> oneWrapper() {
    const U1 one(1);
    return U1::_fwkType()->genericIf(static_cast<const void*>(&one), false);
}

void directRead(benchmark::State& state) {
    CopperControl v = control;
    measure(state, [&] {
        benchmark::DoNotOptimize(v);
        return v.duplex();
    });
}

void genericReadById(benchmark::State& state) {
    const Ptr<GenericIf> w = controlWrapper();
    measure(state, [&] { return w->attributeOp(Op{duplexId, 0}, nullptr, nullptr); });
}

void genericReadByName(benchmark::State& state) {
    const Ptr<GenericIf> w = controlWrapper();
    const Qim::String8 name(duplexName);
    measure(state, [&] { return w->attributeOp(Op{w->attributeId(name), 0}, nullptr, nullptr); });
}

void directWrite(benchmark::State& state) {
    CopperControl v = control;
    const U1 one(1);
    measure(state, [&] {
        benchmark::DoNotOptimize(one);
        v.duplexIs(one);
        return v;
    });
}

void genericWrite(benchmark::State& state) {
    const Ptr<GenericIf> w = controlWrapper();
    const Ptr<GenericIf> value = oneWrapper();
    measure(state, [&] { return w->attributeOp(Op{duplexId, 128}, nullptr, value); });
}

void genericWriteByName(benchmark::State& state) {
    const Ptr<GenericIf> w = controlWrapper();
    const Ptr<GenericIf> value = oneWrapper();
    const Qim::String8 name(duplexName);
    measure(state, [&] { return w->attributeOp(Op{w->attributeId(name), 128}, nullptr, value); });
}

void directCopy(benchmark::State& state) {
    measure(state, [&] { return CopperControl(control); });
}

void genericClone(benchmark::State& state) {
    const Ptr<GenericIf> w = controlWrapper();
    measure(state, [&] { return w->clone(); });
}

void factoryFromAddress(benchmark::State& state) {
    Qim::QimType* type = CopperControl::_fwkType();
    measure(state, [&] { return type->genericIf(static_cast<const void*>(&control), false); });
}

const Qim::String8 controlText = valueToStrep(control);

void directParse(benchmark::State& state) {
    measure(state, [&] { return Qim::strepToValue<CopperControl>(controlText, nullptr); });
}

void factoryFromText(benchmark::State& state) {
    Qim::QimType* type = CopperControl::_fwkType();
    measure(state, [&] { return type->genericIf(controlText, false); });
}

// A wrapper's size: a register word's (CopperControl::GenericIf_).
constexpr std::size_t wrapperSize = 32;

struct PlainCounted {
    virtual ~PlainCounted() = default;
    std::atomic<unsigned> references{0};
    char payload[wrapperSize - sizeof(void*) - sizeof(std::atomic<unsigned>)];
};
static_assert(sizeof(PlainCounted) == wrapperSize);

// Made and released out of line, as a factory and a release are.
[[gnu::noinline]] PlainCounted* plainMade() {
    auto* made = new PlainCounted;
    made->references.fetch_add(1, std::memory_order_relaxed);
    return made;
}
[[gnu::noinline]] void plainReleased(PlainCounted* object) {
    if (object->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
}

void floorNewDelete(benchmark::State& state) {
    AllocationCount count(state);
    for (auto _ : state) {
        PlainCounted* object = plainMade();
        benchmark::DoNotOptimize(object);
        plainReleased(object);
    }
}

struct FrameworkCounted final : Qim::PtrInterface {
    char payload[wrapperSize - sizeof(Qim::PtrInterface)];
};
static_assert(sizeof(FrameworkCounted) == wrapperSize);

[[gnu::noinline]] Ptr<FrameworkCounted> frameworkMade() { return Ptr<FrameworkCounted>(new FrameworkCounted); }

void floorCounted(benchmark::State& state) {
    measure(state, [] { return frameworkMade(); });
}

// What a read by id cannot do without: its result, a new wrapper of the
// field's value, made and released, as the read makes it.
void resultBoxed(benchmark::State& state) {
    const U1 one(1);
    measure(state, [&] {
        benchmark::DoNotOptimize(one);
        return Qim::BuiltinValue<U1>::made(one, false);
    });
}

void mapLookup(benchmark::State& state) {
    std::unordered_map<std::string_view, void*> map;
    for (const auto& n : Qim::QimType::typeNodeNames()) map[n.charPtr()] = nullptr;
    const std::string name = fullName;
    measure(state, [&] { return map.find(name); });
}

void registryLookup(benchmark::State& state) {
    const std::string name = fullName;
    measure(state, [&] { return Qim::QimType::typeNode(std::string_view(name)); });
}

BENCHMARK(directRead);
BENCHMARK(genericReadById);
BENCHMARK(genericReadByName);
BENCHMARK(directWrite);
BENCHMARK(genericWrite);
BENCHMARK(genericWriteByName);
BENCHMARK(directCopy);
BENCHMARK(genericClone);
BENCHMARK(factoryFromAddress);
BENCHMARK(directParse);
BENCHMARK(factoryFromText);
BENCHMARK(floorNewDelete);
BENCHMARK(floorCounted);
BENCHMARK(resultBoxed);
BENCHMARK(mapLookup);
BENCHMARK(registryLookup);

#ifdef ZOV_PEER_RTTR
// CopperControl under its full name, each row of its table a property with
// the row's reader and `Is` writer, in table order.
#define ZOV_RTTR_PROPERTY(kind, id, attr, ...) .property(#attr, &CopperControl::attr, &CopperControl::attr##Is)
RTTR_REGISTRATION {
    rttr::registration::class_<CopperControl>(fullName) ZOV_COPPER_CONTROL(ZOV_RTTR_PROPERTY);
}
#undef ZOV_RTTR_PROPERTY

rttr::type rttrType() { return rttr::type::get<CopperControl>(); }

// The property's value is checked once against the typed read.
void checkRead(benchmark::State& state, const rttr::variant& v, const CopperControl& object) {
    if (!v.is_type<U1>() || v.get_value<U1>() != object.duplex()) state.SkipWithError("RTTR read another value");
}

void rttrReadById(benchmark::State& state) {
    CopperControl object = control;
    const rttr::property p = rttrType().get_property(duplexName);
    checkRead(state, p.get_value(object), object);
    measure(state, [&] { return p.get_value(object); });
}

void rttrReadByName(benchmark::State& state) {
    CopperControl object = control;
    const rttr::type t = rttrType();
    const std::string name = duplexName;
    checkRead(state, t.get_property_value(name, object), object);
    measure(state, [&] { return t.get_property_value(name, object); });
}

void rttrWriteById(benchmark::State& state) {
    CopperControl object = control;
    const rttr::property p = rttrType().get_property(duplexName);
    const rttr::variant one = U1(1);
    if (!p.set_value(object, one) || object.duplex() != U1(1)) state.SkipWithError("RTTR wrote nothing");
    measure(state, [&] { return p.set_value(object, one); });
}

void rttrWriteByName(benchmark::State& state) {
    CopperControl object = control;
    const rttr::type t = rttrType();
    const std::string name = duplexName;
    const rttr::variant one = U1(1);
    if (!t.set_property_value(name, object, one) || object.duplex() != U1(1)) state.SkipWithError("RTTR wrote nothing");
    measure(state, [&] { return t.set_property_value(name, object, one); });
}

void rttrTypeByName(benchmark::State& state) {
    const std::string name = fullName;
    if (rttr::type::get_by_name(name) != rttrType()) state.SkipWithError("RTTR found another type");
    measure(state, [&] { return rttr::type::get_by_name(name); });
}

void rttrBox(benchmark::State& state) {
    measure(state, [&] { return rttr::variant(control); });
}

BENCHMARK(rttrReadById);
BENCHMARK(rttrReadByName);
BENCHMARK(rttrWriteById);
BENCHMARK(rttrWriteByName);
BENCHMARK(rttrTypeByName);
BENCHMARK(rttrBox);
#endif

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios(argc, argv,
                                   {{"read by id / direct", "genericReadById", "directRead"},
                                    {"read by name / direct", "genericReadByName", "directRead"},
                                    {"write / direct", "genericWrite", "directWrite"},
                                    {"clone / copy", "genericClone", "directCopy"},
                                    {"factory(address) / copy", "factoryFromAddress", "directCopy"},
                                    {"factory(text) / parse", "factoryFromText", "directParse"},
                                    {"registry / hash map", "registryLookup", "mapLookup"},
                                    {"read by id / RTTR", "genericReadById", "rttrReadById"},
                                    {"read by name / RTTR", "genericReadByName", "rttrReadByName"},
                                    {"write by name / RTTR", "genericWriteByName", "rttrWriteByName"},
                                    {"write by id / RTTR", "genericWrite", "rttrWriteById"},
                                    {"type by name / RTTR", "registryLookup", "rttrTypeByName"},
                                    {"box a value / RTTR variant", "factoryFromAddress", "rttrBox"},
                                    {"box a value / new+delete floor", "factoryFromAddress", "floorNewDelete"},
                                    {"box a value / counted floor", "factoryFromAddress", "floorCounted"},
                                    {"read by id / new+delete floor", "genericReadById", "floorNewDelete"},
                                    {"read by id / counted floor", "genericReadById", "floorCounted"},
                                    {"read by id / its result boxed alone", "genericReadById", "resultBoxed"}});
}
