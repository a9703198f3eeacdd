// SPDX-License-Identifier: MIT
// The layouts of the library's registers (and of Address) by type at run
// time, from the rows of Types.def.  They are kept packed (numbers and one
// text) and made whole at first use: see LaidOut.h.
#include "registers/LaidOut.h"

#include "generic/MadeOnce.h"
#include "generic/PackedText.h"

#include <Qim/QimType.h>
#include <Qim/String8.h>

#include <array>
#include <atomic>

namespace ZovIvidov {

namespace {

using laid::Types;

struct PackedEnumerator {
    TextRef name;
    ::Qim::U32 number;
};

struct PackedField {
    int id;
    TextRef name;
    std::uint8_t hi, lo;
    ::Qim::U32 mask;
    Access access;
    TextRef type;
    std::uint16_t enumeratorsAt, enumeratorCount;
    TextRef rangeMessage;
};

struct PackedMethod {
    int id;
    TextRef name, type;
};

struct PackedLayout {
    TextRef fullName, shortName;
    std::uint8_t width;
    int wordId;
    Access access;
    std::uint16_t fieldsAt, fieldCount, methodsAt, methodCount;
};

// How many of each a list of layouts has.
struct Counts {
    std::size_t layouts = 0, fields = 0, enumerators = 0, methods = 0;
};
template <class... T>
constexpr Counts countsOf(Types<T...>) noexcept {
    Counts c;
    for (const RegisterLayout* l : {&layoutOf<T>()...}) {
        ++c.layouts;
        c.fields += l->fields.size();
        c.methods += l->methods.size();
        for (const FieldLayout& f : l->fields) c.enumerators += f.enumerators.size();
    }
    return c;
}

constexpr std::size_t fieldCount = countsOf(laid::All{}).fields;
constexpr std::size_t methodCount = countsOf(laid::All{}).methods;
constexpr std::size_t enumeratorCount = countsOf(laid::All{}).enumerators;
constexpr std::size_t layoutCount = countsOf(laid::All{}).layouts;
constexpr std::size_t registerCount = countsOf(laid::Registers{}).layouts;
static_assert(fieldCount <= 0xffff && enumeratorCount <= 0xffff && methodCount <= 0xffff);

template <class Text>
struct Packed {
    Text text;
    std::array<PackedEnumerator, enumeratorCount> enumerators{};
    std::array<PackedField, fieldCount> fields{};
    std::array<PackedMethod, methodCount> methods{};
    std::array<PackedLayout, layoutCount> layouts{};
};

template <class Text, class... T>
constexpr Packed<Text> pack(Types<T...>) noexcept {
    Packed<Text> p{};
    std::size_t e = 0, f = 0, m = 0, l = 0;
    auto u16 = [](std::size_t n) { return static_cast<std::uint16_t>(n); };
    for (const RegisterLayout* r : {&layoutOf<T>()...}) {
        p.layouts[l++] = {p.text.add(r->fullName), p.text.add(r->shortName), static_cast<std::uint8_t>(r->width),
                          r->wordId, r->access, u16(f), u16(r->fields.size()), u16(m), u16(r->methods.size())};
        for (const FieldLayout& field : r->fields) {
            p.fields[f++] = {field.id,
                             p.text.add(field.name),
                             static_cast<std::uint8_t>(field.hi),
                             static_cast<std::uint8_t>(field.lo),
                             field.mask,
                             field.access,
                             p.text.add(field.type),
                             u16(e),
                             u16(field.enumerators.size()),
                             p.text.add(field.rangeMessage)};
            for (const EnumeratorLayout& en : field.enumerators) p.enumerators[e++] = {p.text.add(en.name), en.number};
        }
        for (const MethodLayout& method : r->methods)
            p.methods[m++] = {method.id, p.text.add(method.name), p.text.add(method.type)};
    }
    return p;
}

constexpr std::size_t textSize = pack<TextCount>(laid::All{}).text.used;
constexpr Packed<PackedText<textSize>> packed = pack<PackedText<textSize>>(laid::All{});

struct Made {
    std::array<EnumeratorLayout, enumeratorCount> enumerators;
    std::array<FieldLayout, fieldCount> fields;
    std::array<MethodLayout, methodCount> methods;
    std::array<RegisterLayout, layoutCount> layouts;
    std::array<const RegisterLayout*, registerCount> registers;
};

template <class... T>
void listRegisters(Made& made, Types<T...>) noexcept {
    std::size_t i = 0;
    ((made.registers[i++] = &made.layouts[laid::indexOf<T>]), ...);
}

// Made once, at first use, and never released: the layouts are handed
// out for as long as the library is loaded.
const Made& made() noexcept {
    static constinit std::atomic<const Made*> whole{nullptr};
    return madeOnce(whole, [] {
        auto* w = new Made;
        const auto& text = packed.text;
        for (std::size_t i = 0; i < enumeratorCount; ++i)
            w->enumerators[i] = {text[packed.enumerators[i].name], packed.enumerators[i].number};
        for (std::size_t i = 0; i < fieldCount; ++i) {
            const PackedField& f = packed.fields[i];
            w->fields[i] = {f.id,
                            text[f.name],
                            f.hi,
                            f.lo,
                            f.mask,
                            f.access,
                            text[f.type],
                            {w->enumerators.data() + f.enumeratorsAt, f.enumeratorCount},
                            text.cString(f.rangeMessage)};
        }
        for (std::size_t i = 0; i < methodCount; ++i) {
            const PackedMethod& m = packed.methods[i];
            w->methods[i] = {m.id, text[m.name], text[m.type]};
        }
        for (std::size_t i = 0; i < layoutCount; ++i) {
            const PackedLayout& l = packed.layouts[i];
            w->layouts[i] = {text[l.fullName],
                             text[l.shortName],
                             l.width,
                             l.wordId,
                             l.access,
                             {w->fields.data() + l.fieldsAt, l.fieldCount},
                             {w->methods.data() + l.methodsAt, l.methodCount}};
        }
        listRegisters(*w, laid::Registers{});
        return w;
    });
}

// The layout of the type whose object is `type`, found without making the
// layouts when it is none of theirs.
template <class... T>
const RegisterLayout* layoutOfType(const ::Qim::QimType& type, Types<T...>) noexcept {
    std::size_t i = 0;
    const bool found = ((T::_fwkType() == &type ? true : (++i, false)) || ...);
    return found ? &made().layouts[i] : nullptr;
}

constexpr unsigned registerWidth = 16;
static_assert([]<class... T>(Types<T...>) { return ((layoutOf<T>().width == registerWidth) && ...); }(laid::Registers{}),
              "every register of the PHY is 16 bits wide");

::Qim::U32 checkedWidth(::Qim::U32 number, unsigned width) {
    if (number > (::Qim::U32{1} << width) - 1) {
        ::Qim::throwRangeException(::Qim::format("register word 0x%x is wider than %u bits", number, width));
    }
    return number;
}

}  // namespace

std::span<const RegisterLayout> laid::layouts() noexcept { return made().layouts; }

::Qim::U32 RegisterLayout::checkedWord(::Qim::U32 number) const { return checkedWidth(number, width); }

::Qim::U16 checkedRegisterWord(::Qim::U32 number) {
    return static_cast<::Qim::U16>(checkedWidth(number, registerWidth));
}

std::span<const RegisterLayout* const> registerLayouts() noexcept { return made().registers; }

const RegisterLayout* registerLayout(const ::Qim::QimType& type) noexcept {
    return layoutOfType(type, laid::All{});
}

const RegisterLayout* registerLayout(std::string_view fullName) noexcept {
    for (const RegisterLayout& l : made().layouts)
        if (l.fullName == fullName) return &l;
    return nullptr;
}

}  // namespace ZovIvidov
