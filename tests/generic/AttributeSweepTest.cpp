// SPDX-License-Identifier: MIT
// Every attribute of every class type, generically: the id by name, a read
// gives the attribute's type and value, a write (where allowed) stores
// exactly that attribute, read-only ids refuse writes, and a const wrapper
// refuses every modifying operation and hands its const flag on.
#include "AllRegisters.h"
#include "Generic.h"
#include "generic/Wrapper.h"

#include <iterator>
#include <tuple>

using namespace ZovIvidov;
using namespace ZovTest;

namespace {

// A value of each type with no attribute at its default.
std::tuple<Address, Clause22Address, HalConstants, AlaskaAddresses, LedSetting, ZodErudadIzeve::Constants,
           ZodErudadIzeve::PortId>
otherSamples() {
    HalConstants hal;
    hal.pageOffsetIs(0x1234);
    AlaskaAddresses map;
    map.pageRegIs(Clause22Address(3, 30));
    LedSetting led;
    led.greenIs(true);
    led.blinkIs(true);
    return {Address(0x1abcde), Clause22Address(2, 19), hal, map, led, ZodErudadIzeve::Constants(),
            ZodErudadIzeve::PortId(2)};
}

// Every class type of Types.def that is no register has its value above.
template <class T>
constexpr bool sampled = []<class... S>(std::tuple<S...>*) {
    return (std::is_same_v<T, S> || ...);
}(static_cast<decltype(otherSamples())*>(nullptr));
#define ZOV_SAMPLED_CLASS(scope, name) \
    static_assert(sampled<scope::name>,  \
                  "add a value of " #scope "::" #name " to otherSamples in tests/generic/AttributeSweepTest.cpp");
#define ZOV_SAMPLED_REGISTER(scope, name)
#define ZOV_SAMPLED_ENUM(scope, name)
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_SAMPLED_##kind(scope, name)
#include <ZovIvidov/Types.def>
#undef ZOV_SAMPLED_CLASS
#undef ZOV_SAMPLED_REGISTER
#undef ZOV_SAMPLED_ENUM

// The enumerator after `v` in its table, the first after the last.
template <class E>
E nextEnumerator(E v) {
    const auto& entries = detail::EnumInfo<E>::entries;
    for (std::size_t i = 0; i < std::size(entries); ++i)
        if (entries[i].value == v) return entries[(i + 1) % std::size(entries)].value;
    return entries[0].value;
}

// Another value of V than `v`.
template <class V>
V other(const V& v) {
    if constexpr (std::is_same_v<V, bool>) return !v;
    else if constexpr (std::is_enum_v<V>) return nextEnumerator(v);
    else if constexpr (std::is_integral_v<V>) return static_cast<V>(v ^ 1);
    else if constexpr (std::is_same_v<V, Clause22Address>) return Clause22Address(static_cast<U8>(v.page() + 1), v.offset());
    else return V(static_cast<U8>((v.value() + 1) % (V::max + 1)));
}

template <class T>
void sweep(const T& sample) {
    SCOPED_TRACE(T::qimShortName);
    const Ptr<GenericIf> w = wrap(sample);
    const Ptr<GenericIf> cw = wrap(sample, true);
    forEachAttribute<T>([&](auto a) {
        using A = decltype(a);
        SCOPED_TRACE(A::name);
        EXPECT_EQ(w->attributeId(A::name), A::id);
        EXPECT_EQ(raised([&] { write(cw, A::id, nullptr); }), "const: attempting to modify a const instance");
        if constexpr (A::kind == detail::AttrKind::setter) {
            const bool flag = true;
            EXPECT_EQ(w->attributeOp(Op{A::id, 0}, list(wrap(flag).ptr()), nullptr), nullptr);
        } else if constexpr (A::kind == detail::AttrKind::computed) {
            const Ptr<GenericIf> r = w->attributeOp(Op{A::id, 0}, list(), nullptr);
            if constexpr (std::is_void_v<typename A::Type>) {
                EXPECT_EQ(r, nullptr);
            } else {
                ASSERT_TRUE(r);
                EXPECT_EQ(r->type(), typeObjectOf<typename A::Type>());
                T copy = held<T>(w);
                EXPECT_EQ(held<typename A::Type>(r), A::call(copy));
                EXPECT_TRUE(w->attributeOp(Op{A::id, 0}, list(), nullptr));
                EXPECT_TRUE(cw->attributeOp(Op{A::id, 0}, list(), nullptr)->isConst());
            }
            EXPECT_EQ(raised([&] { write(w, A::id, nullptr); }), std::string("not supported: ") + A::name + " op 128 false");
        } else {
            using V = typename A::Type;
            const Ptr<GenericIf> r = read(w, A::id);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->type(), typeObjectOf<V>());
            EXPECT_TRUE(held<V>(r) == A::get(held<T>(w)));
            EXPECT_FALSE(r->isConst());
            EXPECT_TRUE(read(cw, A::id)->isConst());
            if constexpr (isWritable<A, T>) {
                const V next = other(A::get(held<T>(w)));
                T expected = held<T>(w);
                A::write(expected, next);
                EXPECT_EQ(write(w, A::id, wrap(next)), nullptr);
                EXPECT_TRUE(held<V>(read(w, A::id)) == next);
                EXPECT_EQ(w->strRep(), valueToStrep(expected));
            } else {
                EXPECT_EQ(raised([&] { write(w, A::id, wrap(A::get(sample))); }),
                          std::string("not supported: ") + A::name + " op 128 false");
            }
        }
    });
    EXPECT_EQ(cw->strRep(), valueToStrep(sample));  // nothing reached the const wrapper's value
}

}  // namespace

TEST_F(LiveWrappers, EveryAttributeOfEveryType) {
    forEachRegister([](auto r) { sweep(decltype(r)(0xa5c3u | 0x10000u)); });
    std::apply([](auto... t) { (sweep(t), ...); }, otherSamples());
}
