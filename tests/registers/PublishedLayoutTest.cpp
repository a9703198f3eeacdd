// SPDX-License-Identifier: MIT
// The published layout of every register against its table (a sweep over
// the rows), at compile time and by type at run time; the map as data
// against the map's defaults and the IEEE names; fields of any width in a
// register of the test's own.
#include "AllRegisters.h"

#include <ZovIvidov/RegisterMap.h>
#include <ZovIvidov/detail/TypeObjectOf.h>

#include <gtest/gtest.h>

#include <Qim/QimType.h>

#include <map>
#include <string>

using namespace ZovIvidov;

namespace {

// A number of a field's width is a value of its type, unless the type is an
// enumeration that does not name it.
template <class T>
bool named(U32 number) {
    // An enumeration may leave some bit patterns without a name, so its entries are searched one
    // by one. Other types accept whatever fits their width, which the caller has to ensure.
    if constexpr (detail::Enumeration<T>) {
        for (const auto& e : detail::EnumInfo<T>::entries)
            if (static_cast<U32>(e.value) == number) return true;
        return false;
    } else {
        return true;
    }
}

// Turns a refusal into text, so that two ways of refusing a number can be compared with EXPECT_EQ.
// Exceptions of other types pass through and fail the test.
std::string messageOf(auto f) {
    try {
        f();
    } catch (const Qim::RangeException& e) {
        // The text is copied into the returned string before the exception object goes away.
        return e.message().charPtr();
    }
    return "accepted";
}

}  // namespace

// Walks each register's attribute table in step with its published layout, then tries the layout's
// get, holds and set against the typed accessors on all 65536 words.
TEST(PublishedLayout, EveryRegisterAsItsTableSays) {
    // Compared with the size of registerLayouts() at the end, so a register missing from the
    // published list, or an extra one in it, is noticed.
    std::size_t registers = 0;
    ZovTest::forEachRegister([&](auto r) {
        using R = decltype(r);
        SCOPED_TRACE(R::qimShortName);
        ++registers;
        // Being constexpr, this line also demands that the layout can be named in a constant
        // expression; otherwise the test does not compile.
        constexpr const RegisterLayout& layout = layoutOf<R>();
        EXPECT_EQ(layout.fullName, R::qimFullName);
        EXPECT_EQ(layout.width, 16u);
        EXPECT_EQ(layout.wordId, 2);
        // By type object and by full name, the library hands out the same.
        EXPECT_EQ(registerLayout(*R::_fwkType()), registerLayout(R::qimFullName));
        // Guards the dereference on the next line.
        ASSERT_NE(registerLayout(R::qimFullName), nullptr);
        EXPECT_EQ(registerLayout(R::qimFullName)->fields.size(), layout.fields.size());
        // Fields and methods are published in separate lists, so each has its own index, advanced
        // when an attribute of its kind comes by. This relies on both lists keeping table order.
        std::size_t field = 0, method = 0;
        // Stays true until a field that is not read-only turns up; the register's own access is
        // derived from it below.
        bool allReadOnly = true;
        ZovTest::forEachAttribute<R>([&](auto a) {
            using A = decltype(a);
            if constexpr (A::kind == detail::AttrKind::field) {
                const FieldLayout& f = layout.fields[field++];
                SCOPED_TRACE(A::name);
                EXPECT_EQ(f.id, A::id);
                EXPECT_EQ(f.name, A::name);
                EXPECT_EQ(f.hi, A::hi);
                EXPECT_EQ(f.lo, A::lo);
                // The expected mask is worked out from the bit numbers. For bits 15..14 the width
                // is 2, so (1 << 2) - 1 = 3, and shifted left by 14 that gives 0xc000.
                EXPECT_EQ(f.mask, ((1u << (A::hi - A::lo + 1)) - 1) << A::lo);
                EXPECT_EQ(f.access, A::access);
                EXPECT_EQ(f.type, detail::typeObjectOf<typename A::Type>()->fullName().string().view());
                allReadOnly = allReadOnly && isReadOnly(f.access);
                using T = typename A::Type;
                if constexpr (detail::Enumeration<T>) {
                    // The sizes must agree before the loop indexes both lists with the same i.
                    ASSERT_EQ(f.enumerators.size(), std::size(detail::EnumInfo<T>::entries));
                    for (std::size_t i = 0; i < f.enumerators.size(); ++i) {
                        EXPECT_EQ(f.enumerators[i].name, detail::EnumInfo<T>::entries[i].name);
                        EXPECT_EQ(f.enumerators[i].number, static_cast<U32>(detail::EnumInfo<T>::entries[i].value));
                    }
                } else {
                    EXPECT_TRUE(f.enumerators.empty());
                }
                // get and set agree with the typed accessors on every word, and
                // a number the field cannot hold is refused as the type refuses it.
                for (U32 word = 0; word <= 0xffff; ++word) {
                    R v(word);
                    // The loop stops at the first mismatch, since one wrong mask could otherwise
                    // report tens of thousands of failures.
                    if (f.get(word) != detail::numberOf(A::get(v))) {
                        ADD_FAILURE() << "get of 0x" << std::hex << word;
                        break;
                    }
                    // The complement supplies a number that differs from the field's present
                    // content in each bit, so writing it has to flip the whole field. With 01 in a
                    // two-bit field, the number is 10. Over the sweep each number of the field's
                    // width comes up.
                    const U32 number = f.get(~word);
                    if (f.holds(number) != named<T>(number)) {
                        ADD_FAILURE() << "holds " << number;
                        break;
                    }
                    if (!f.holds(number)) continue;  // an enumeration's unnamed number: refused, as below
                    // v still holds the whole word, so the comparison below also shows that both
                    // writers leave the bits outside the field alone.
                    A::write(v, detail::fromNumber<T>(number));
                    if (f.set(word, number) != v.value()) {
                        ADD_FAILURE() << "set of 0x" << std::hex << word;
                        break;
                    }
                }
                // The mask shifted down is the largest number that fits, so one more is the
                // smallest that does not: 0x1f + 1 = 0x20 for five bits.
                const U32 tooLarge = (f.mask >> f.lo) + 1;  // an unnamed number too, for an enumeration
                EXPECT_FALSE(f.holds(tooLarge));
                // The expected message comes from making the type itself refuse the number, not
                // from a copied text. Which call does that depends on the kind of type: the lookup
                // by number, the bounded type's constructor or the text factory.
                if constexpr (detail::Enumeration<T>) {
                    EXPECT_EQ(messageOf([&] { f.set(0, tooLarge); }),
                              messageOf([&] { detail::enumByNumber<T>(tooLarge); }));
                } else if constexpr (Qim::isBounded<T>) {
                    EXPECT_EQ(messageOf([&] { f.set(0, tooLarge); }),
                              messageOf([&] { T(static_cast<typename T::Raw>(tooLarge)); }));
                } else {
                    // U8 and U16: as the framework's text factory refuses the number.
                    EXPECT_EQ(messageOf([&] { f.set(0, tooLarge); }), messageOf([&] {
                                  Qim::Builtin<T>::_fwkType()->genericIf(Qim::String8(std::to_string(tooLarge)), false);
                              }));
                }
            } else if constexpr (A::kind == detail::AttrKind::computed) {
                const MethodLayout& m = layout.methods[method++];
                EXPECT_EQ(m.id, A::id);
                EXPECT_EQ(m.name, A::name);
                EXPECT_EQ(m.type, detail::typeObjectOf<typename A::Type>()->fullName().string().view());
            }
        });
        // Both indices must have reached the end, or the layout would hold rows that the table
        // does not have.
        EXPECT_EQ(field, layout.fields.size());
        EXPECT_EQ(method, layout.methods.size());
        EXPECT_EQ(layout.access, allReadOnly ? Access::ro : Access::rw);
    });
    EXPECT_EQ(registers, registerLayouts().size());
}

// The layout the library hands out at run time is the compiled one, member
// by member: the library keeps it packed and makes it whole at first use.
void expectSameLayout(const RegisterLayout* made, const RegisterLayout& compiled) {
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fullName, compiled.fullName);
    EXPECT_EQ(made->shortName, compiled.shortName);
    EXPECT_EQ(made->width, compiled.width);
    EXPECT_EQ(made->wordId, compiled.wordId);
    EXPECT_EQ(made->access, compiled.access);
    ASSERT_EQ(made->fields.size(), compiled.fields.size());
    for (std::size_t i = 0; i < compiled.fields.size(); ++i) {
        const FieldLayout &m = made->fields[i], &c = compiled.fields[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.id, c.id);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.hi, c.hi);
        EXPECT_EQ(m.lo, c.lo);
        EXPECT_EQ(m.mask, c.mask);
        EXPECT_EQ(m.access, c.access);
        EXPECT_EQ(m.type, c.type);
        EXPECT_STREQ(m.rangeMessage, c.rangeMessage);
        ASSERT_EQ(m.enumerators.size(), c.enumerators.size());
        for (std::size_t e = 0; e < c.enumerators.size(); ++e) {
            EXPECT_EQ(m.enumerators[e].name, c.enumerators[e].name);
            EXPECT_EQ(m.enumerators[e].number, c.enumerators[e].number);
        }
    }
    ASSERT_EQ(made->methods.size(), compiled.methods.size());
    for (std::size_t i = 0; i < compiled.methods.size(); ++i) {
        EXPECT_EQ(made->methods[i].id, compiled.methods[i].id);
        EXPECT_EQ(made->methods[i].name, compiled.methods[i].name);
        EXPECT_EQ(made->methods[i].type, compiled.methods[i].type);
    }
}

TEST(PublishedLayout, TheRunTimeLayoutIsTheCompiledOne) {
    std::size_t i = 0;
    ZovTest::forEachRegister([&](auto r) {
        using R = decltype(r);
        SCOPED_TRACE(R::qimShortName);
        ASSERT_LT(i, registerLayouts().size());
        EXPECT_EQ(registerLayouts()[i++], registerLayout(R::qimFullName));  // in row order
        expectSameLayout(registerLayout(R::qimFullName), layoutOf<R>());
    });
    expectSameLayout(registerLayout("ZovIvidov::Address"), layoutOf<Address>());
}

// Address shares the layout machinery and can be looked up by type and by name, yet it must stay
// out of registerLayouts(), over which code for registers loops.
TEST(PublishedLayout, AddressIsAWordOfFieldsTooButNoRegister) {
    const RegisterLayout* address = registerLayout(*Address::_fwkType());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address, registerLayout("ZovIvidov::Address"));
    EXPECT_EQ(address->width, 21u);
    // Five one bits above the low sixteen, that is bits 20..16 of the 21-bit word.
    EXPECT_EQ(address->field("devAddr")->mask, 0x1f0000u);
    for (const RegisterLayout* r : registerLayouts()) EXPECT_NE(r->fullName, "ZovIvidov::Address");
}

// Asking for the layout of a type without one is answered with a null pointer, so callers have to
// test the result.
TEST(PublishedLayout, ATypeThatIsNoRegisterHasNone) {
    EXPECT_EQ(registerLayout(*Clause22Address::_fwkType()), nullptr);
    EXPECT_EQ(registerLayout("ZovIvidov::Clause22Address"), nullptr);
    EXPECT_EQ(registerLayout("CopperStatus1"), nullptr);  // by full name only
    EXPECT_EQ(registerLayout(*Qim::U1::_fwkType()), nullptr);
}

TEST(PublishedLayout, WordsWiderThanTheRegisterAreRefused) {
    const RegisterLayout& l = layoutOf<CopperControl>();
    EXPECT_EQ(l.checkedWord(0xffff), 0xffff);
    // 0x1ffff has bit 16 set, one beyond the width. The word is refused, not cut to 0xffff.
    EXPECT_EQ(messageOf([&] { l.checkedWord(0x1ffff); }), "register word 0x1ffff is wider than 16 bits");
    // The union of the field masks: bits 15 to 11 give 0xf800, bits 9 and 8 give 0x0300 and bit 6
    // gives 0x0040. Bits 10, 7 and 5 to 0 belong to no field.
    EXPECT_EQ(l.namedBits(), 0xfb40u);
}

TEST(RegisterMapData, EveryEntryWithItsPlaceTypeAndIeeeName) {
    // The IEEE 802.3 Clause 22 names, written out here again.
    const std::map<std::string, std::string> ieee = {
        {"copperControl", "BMCR"}, {"copperStatus", "BMSR"},        {"copperAdv", "ADVERTISE"},
        {"peerBaseAdv", "LPA"},    {"control1000BaseT", "CTRL1000"}, {"status1000BaseT", "STAT1000"},
    };
    // A default-constructed map supplies the expected page and offset of each entry.
    const AlaskaAddresses defaults;
    std::size_t i = 0;
    ZovTest::forEachAttribute<AlaskaAddresses>([&](auto a) {
        using A = decltype(a);
        // Taken by reference because the lookups below must return the address of this very entry,
        // not of an equal copy.
        const MapEntry& e = defaultRegisterMap()[i++];
        SCOPED_TRACE(A::name);
        EXPECT_EQ(e.id, A::id);
        EXPECT_EQ(e.name, A::name);
        EXPECT_EQ(e.page, A::get(defaults).page());
        EXPECT_EQ(e.offset, A::get(defaults).offset());
        EXPECT_EQ(e.cl45, A::get(defaults).toCl45());
        const auto name = ieee.find(A::name);
        EXPECT_EQ(e.ieee, name == ieee.end() ? "" : name->second);
        EXPECT_EQ(findMapEntry(e.name), &e);
        // An entry without such a name is skipped, because looking up the empty string finds
        // nothing, as checked further down.
        if (!e.ieee.empty()) {
            EXPECT_EQ(findMapEntry(e.ieee), &e);
        }
        // An entry may have no register type, and then there are no type names to look it up by.
        if (e.layout != nullptr) {
            EXPECT_EQ(findMapEntry(e.layout->fullName), &e);
            EXPECT_EQ(findMapEntry(e.layout->shortName), &e);
            EXPECT_EQ(mapEntryOf(*e.layout), &e);
        }
    });
    EXPECT_EQ(i, defaultRegisterMap().size());
    // An entry's type is the register whose row of Types.def names it, or
    // none; every register lives at one entry.
    for (const MapEntry& e : defaultRegisterMap()) {
        // Stays null when no REGISTER row names this entry, which is then also what the entry's
        // layout must be.
        const RegisterLayout* placed = nullptr;
        for (const detail::TypeRow& row : detail::typeRows)
            if (row.kind == "REGISTER" && row.entry == e.name) placed = registerLayout(row.fullName);
        EXPECT_EQ(e.layout, placed) << e.name;
    }
    // The other direction: a register whose row names no existing entry would pass the loop above
    // unnoticed.
    for (const RegisterLayout* r : registerLayouts()) EXPECT_NE(mapEntryOf(*r), nullptr) << r->fullName;
    EXPECT_EQ(findMapEntry("BMSR")->layout, registerLayout("ZovIvidov::CopperStatus"));
    EXPECT_EQ(mapEntryAt(6, 27)->name, "temperature");
    EXPECT_EQ(mapEntryAt(0, 2), nullptr);
    EXPECT_EQ(findMapEntry(""), nullptr);
    // Names are matched with their case, so the lower-case form of BMSR finds nothing.
    EXPECT_EQ(findMapEntry("bmsr"), nullptr);
    EXPECT_EQ(findMapEntry("LedSetting"), nullptr);
}

// ---- a register of the test's own with fields of widths no register of
// the library has

#define ZOV_TEST_WIDE_FIELDS(ROW)                 \
    ROW(WORD,   2, value,    U32)                 \
    ROW(FIELD,  3, nibble,   U4,  15, 12, RW)     \
    ROW(FIELD,  4, six,      U6,  11,  6, RO)     \
    ROW(FIELD,  5, low,      U5,   4,  0, RC)

namespace ZovIvidov {
// Generated from the row table above through the same macros that serve attributes, description
// and layout. Bit 5 lies between six and low and belongs to no field.
class TestWideFields : public detail::RegisterWord<TestWideFields> {
public:
    ZOV_TYPE_NAMES(ZovTest, TestWideFields)
    ZOV_ACCESSORS(ZOV_TEST_WIDE_FIELDS)
    ZOV_DESCRIBE(ZOV_TEST_WIDE_FIELDS)
    ZOV_LAYOUT_CHECKS(ZOV_TEST_WIDE_FIELDS)
    using RegisterWord::RegisterWord;
};
ZOV_CHECK_REGISTER(TestWideFields)
}  // namespace ZovIvidov

TEST(PublishedLayout, FieldsOfFourAndSixBitsAreOneRowEach) {
    // In binary the word is 1010 1011 1100 1101. Bits 15..12 are 1010, bits 11..6 are 101111 and
    // bits 4..0 are 01101.
    TestWideFields r(0xabcd);
    EXPECT_EQ(r.nibble().value(), 0xa);
    EXPECT_EQ(r.six().value(), 0x2f);  // bits 11..6 of 0xabcd
    EXPECT_EQ(r.low().value(), 0x0d);
    r.nibbleIs(U4(0x5));
    EXPECT_EQ(r.value(), 0x5bcdu);
    // The row says RO, yet the setter changes the value: access describes the register and does
    // not lock the word in memory. Setting bits 11..6 turns 0x5bcd into 0x5fcd.
    r.sixIs(U6(0x3f));
    EXPECT_EQ(r.value(), 0x5fcdu);
    EXPECT_EQ(messageOf([] { U4(16); }), "U4::value < 0 or > 0x0f not allowed");
    EXPECT_EQ(messageOf([] { U6(64); }), "U6::value < 0 or > 0x3f not allowed");

    constexpr const RegisterLayout& l = layoutOf<TestWideFields>();
    // Checked while compiling. Six ones shifted left by 6 make 0x0fc0.
    static_assert(l.fields.size() == 3 && l.field("six")->mask == 0x0fc0 && l.field("six")->width() == 6);
    EXPECT_EQ(l.fields[0].type, "Qim::U4");
    EXPECT_EQ(l.fields[1].type, "Qim::U6");
    EXPECT_EQ(l.access, Access::rw);
    EXPECT_EQ(messageOf([&] { l.field("six")->set(0, 64); }), "U6::value < 0 or > 0x3f not allowed");
    // Writing 0 clears bits 15..12 and leaves the other twelve set.
    EXPECT_EQ(l.field("nibble")->set(0xffff, 0), 0x0fffu);
}
