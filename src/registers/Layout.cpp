// SPDX-License-Identifier: MIT
// The layouts of the library's registers (and of Address) by type at run
// time, from the rows of Types.def.
#include <ZovIvidov/Layout.h>
#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <Qim/QimType.h>
#include <Qim/String8.h>

namespace ZovIvidov {

namespace {

struct Laid {
    ::Qim::QimType* (*type)();
    const RegisterLayout* layout;
};

// A row's layout, or none for a type without a word of fields.
template <class T>
constexpr Laid laid() noexcept {
    if constexpr (requires { T::qimWordBits; }) return {&T::_fwkType, &layoutOf<T>()};
    else return {nullptr, nullptr};
}

// Every row, registers first where the rows put them; then without the
// rows that have no layout.
#define ZOV_LAID_REGISTER(scope, name) laid<scope::name>(),
#define ZOV_LAID_CLASS(scope, name) laid<scope::name>(),
#define ZOV_LAID_ENUM(scope, name)
constexpr Laid rows[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_LAID_##kind(scope, name)
#include <ZovIvidov/Types.def>
};
#undef ZOV_LAID_CLASS
#define ZOV_LAID_CLASS(scope, name)
constexpr Laid registers[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_LAID_##kind(scope, name)
#include <ZovIvidov/Types.def>
};
#undef ZOV_LAID_REGISTER
#undef ZOV_LAID_CLASS
#undef ZOV_LAID_ENUM

constexpr std::size_t laidCount = [] {
    std::size_t n = 0;
    for (const Laid& r : rows) n += r.layout != nullptr;
    return n;
}();
constexpr auto laidOut = [] {
    std::array<Laid, laidCount> all{};
    std::size_t n = 0;
    for (const Laid& r : rows)
        if (r.layout != nullptr) all[n++] = r;
    return all;
}();
constexpr auto registerList = [] {
    std::array<const RegisterLayout*, std::size(registers)> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = registers[i].layout;
    return all;
}();

static_assert([] {
    for (const Laid& r : registers)
        if (r.layout->width != 16) return false;
    return true;
}(), "every register of the PHY is 16 bits wide");

}  // namespace

::Qim::U32 RegisterLayout::checkedWord(::Qim::U32 number) const {
    if (number > wordMask()) {
        ::Qim::throwRangeException(::Qim::format("register word 0x%x is wider than %u bits", number, width));
    }
    return number;
}

::Qim::U16 checkedRegisterWord(::Qim::U32 number) {
    return static_cast<::Qim::U16>(layoutOf<CopperControl>().checkedWord(number));  // as wide as every register
}

std::span<const RegisterLayout* const> registerLayouts() noexcept { return registerList; }

const RegisterLayout* registerLayout(const ::Qim::QimType& type) noexcept {
    for (const Laid& r : laidOut)
        if (r.type() == &type) return r.layout;
    return nullptr;
}

const RegisterLayout* registerLayout(std::string_view fullName) noexcept {
    for (const Laid& r : laidOut)
        if (r.layout->fullName == fullName) return r.layout;
    return nullptr;
}

}  // namespace ZovIvidov
