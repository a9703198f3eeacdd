// SPDX-License-Identifier: MIT
// The failure cases and edge cases of generic attribute operations, on a
// representative type each.
#include "Generic.h"

using namespace ZovIvidov;
using namespace ZovTest;

namespace {

// Wraps n converted to T, so the operand carries T's own type object. The tests below need that
// because an operand is matched by its type, not by its number.
template <class T>
Ptr<GenericIf> bounded(U8 n) {
    return wrap(T(n));
}

// Compared as a whole string, so a change to the framework's wording breaks each test that uses
// it.
const char* constError = "const: attempting to modify a const instance";

}  // namespace

// Field writes merge into the word: setting duplex (id 9) on 0x8000 gives 0x8100, with the reset
// bit kept. A refused write must leave 0x8100 in place, which is why the value is read again after
// the two failures.
TEST_F(LiveWrappers, RegisterFieldReadAndWrite) {
    const Ptr<GenericIf> w = wrap(CopperControl(0x8000));
    const Ptr<GenericIf> reset = read(w, 3);
    EXPECT_EQ(reset->type(), U1::_fwkType());
    EXPECT_EQ(held<U1>(reset), U1(1));
    EXPECT_EQ(write(w, 9, bounded<U1>(1)), nullptr);  // duplex
    EXPECT_EQ(held<CopperControl>(w).value(), 0x8100u);
    // A wrong operand is named by its own type, while a null operand is named by the attribute it
    // was meant for.
    EXPECT_EQ(raised([&] { write(w, 9, bounded<U2>(1)); }), "type: U2");  // the new value's own type error
    EXPECT_EQ(raised([&] { write(w, 9, nullptr); }), "type: duplex");
    EXPECT_EQ(held<CopperControl>(w).value(), 0x8100u);
    // Id 2 replaces the value instead of merging into it: none of the 0x8100 set before survives.
    EXPECT_EQ(write(w, 2, wrap(U32{0xffff0000u})), nullptr);  // the whole word, upper bits included
    EXPECT_EQ(held<CopperControl>(w).value(), 0xffff0000u);
}

// Pins the order of the checks as well as their texts. On a const wrapper the const error wins
// even over an id or an operation that the type does not serve.
TEST_F(LiveWrappers, RegisterFailureRows) {
    const Ptr<GenericIf> w = wrap(CopperControl(0));
    const Ptr<GenericIf> cw = wrap(CopperControl(0), true);
    const Ptr<GenericIf> index = bounded<U1>(0);
    // The third argument is an index. A register field takes none, so passing one is an error that
    // names the field.
    EXPECT_EQ(raised([&] { read(w, 3, index); }), "bad index: reset");  // even a read
    EXPECT_EQ(raised([&] { w->attributeOp(Op{3, 1}, nullptr, nullptr); }), "not supported: reset op 1 false");
    EXPECT_EQ(raised([&] { w->attributeOp(Op{3, 100}, nullptr, nullptr); }), "not supported: reset op 100 false");
    EXPECT_EQ(raised([&] { write(cw, 3, bounded<U1>(1)); }), constError);
    EXPECT_EQ(raised([&] { write(cw, 50, nullptr); }), constError);  // checked before forwarding
    // Neither the id nor the operation is one the register serves, yet the answer is still the
    // const error, not an unknown attribute.
    EXPECT_EQ(raised([&] { cw->attributeOp(Op{-1, 200}, nullptr, nullptr); }), constError);
    // Reading remains allowed on a const wrapper, and the refused writes above left reset at 0.
    EXPECT_EQ(held<U1>(read(cw, 3)), U1(0));
    // Unserved ids go to the framework.
    EXPECT_EQ(raised([&] { read(w, 11); }), "unknown attribute: 11");
    EXPECT_EQ(raised([&] { read(w, 1); }), "unknown attribute: 1");
    EXPECT_EQ(raised([&] { read(w, -3); }), "unknown attribute: -3");
    // Id 0 exists only together with operation 100, the equality test; with operation 0 it falls
    // through to the framework like the other ids here.
    EXPECT_EQ(raised([&] { w->attributeOp(Op{0, 0}, nullptr, nullptr); }), "unknown attribute: 0");
}

// Equality is operation 100 on id 0, with the other value as operand. It answers with a wrapped
// bool, so a difference is a result, while an operand of the wrong type or a null one is an error.
TEST_F(LiveWrappers, EqualityTest) {
    const Ptr<GenericIf> w = wrap(CopperStatus(0x24));
    auto equal = [&](const Ptr<const GenericIf>& operand) { return w->attributeOp(Op{0, 100}, operand, nullptr); };
    const Ptr<GenericIf> same = equal(wrap(CopperStatus(0x24)));
    EXPECT_EQ(same->type(), Qim::Builtin<bool>::_fwkType());
    EXPECT_TRUE(held<bool>(same));
    // 0x10024 and 0x24 differ only in bit 16, so this shows that the comparison covers the upper
    // half of the word.
    EXPECT_FALSE(held<bool>(equal(wrap(CopperStatus(0x10024)))));
    // The operand holds the same number, 0x24, but in another register type, and is refused rather
    // than compared.
    EXPECT_EQ(raised([&] { equal(wrap(CopperControl(0x24))); }), "type: CopperControl");
    EXPECT_EQ(raised([&] { equal(nullptr); }), "type: qimOpArg");
    // Constants are all equal; types without the test forward it.
    const Ptr<GenericIf> c = wrap(ZodErudadIzeve::Constants());
    EXPECT_TRUE(held<bool>(c->attributeOp(Op{0, 100}, wrap(ZodErudadIzeve::Constants()), nullptr)));
    EXPECT_EQ(raised([&] { c->attributeOp(Op{0, 100}, nullptr, nullptr); }), "type: qimOpArg");
    EXPECT_EQ(raised([&] { wrap(Address(1))->attributeOp(Op{0, 100}, wrap(Address(1)), nullptr); }),
              "unknown attribute: 0");
}

// A method is called with operation 0 and a list of arguments, which must be there even when it is
// empty. The result comes back wrapped in the method's own return type.
TEST_F(LiveWrappers, MethodCalls) {
    const Ptr<GenericIf> t = wrap(Temperature(0x1f00));
    const Ptr<GenericIf> valid = t->attributeOp(Op{6, 0}, list(), nullptr);
    EXPECT_EQ(valid->type(), Qim::Builtin<bool>::_fwkType());
    EXPECT_FALSE(held<bool>(valid));
    // The reading is computed even though valid is false for the same word: a caller has to ask
    // for both.
    EXPECT_EQ(held<S16>(t->attributeOp(Op{5, 0}, list(), nullptr)), -25);
    // A surplus argument is reported under the method's name, not under the argument's type.
    EXPECT_EQ(raised([&] { t->attributeOp(Op{6, 0}, list(wrap(true).ptr()), nullptr); }), "unknown argument: valid");
    EXPECT_EQ(raised([&] { t->attributeOp(Op{6, 128}, nullptr, nullptr); }), "not supported: valid op 128 false");
    // A null argument pointer and a wrapper that is no list give the same error, since both fail
    // the request for a list.
    EXPECT_EQ(raised([&] { t->attributeOp(Op{6, 0}, nullptr, nullptr); }), "type: Qim::GenericIf::List_");
    EXPECT_EQ(raised([&] { t->attributeOp(Op{6, 0}, wrap(true), nullptr); }), "type: Qim::GenericIf::List_");

    const Ptr<GenericIf> c = wrap(Clause22Address(2, 19));
    const Ptr<GenericIf> cl45 = c->attributeOp(Op{4, 0}, list(), nullptr);
    EXPECT_EQ(cl45->type(), Qim::Builtin<U32>::_fwkType());
    // The expected number comes from a direct call of toCl45, so this compares the generic way
    // with the C++ one.
    EXPECT_EQ(held<U32>(cl45), Clause22Address(2, 19).toCl45());
    EXPECT_EQ(raised([&] { c->attributeOp(Op{4, 0}, list(wrap(U8{1}).ptr()), nullptr); }), "unknown argument: toCl45");
    // page can be read but not written; a different page needs a whole new Clause22Address.
    EXPECT_EQ(raised([&] { write(c, 2, wrap(U8{3})); }), "not supported: page op 128 false");
}

// The setters have an effect outside the wrapper, because the wrapped copy still points to this
// record. A call with bad arguments must therefore fail before anything is written to it.
TEST_F(LiveWrappers, LedSettingMethodsCheckEverythingFirst) {
    MAD_LED_CTRL_DATA record{};
    record.ledCtrl[0] = 8;
    record.ledCtrl[1] = 8;
    LedSetting led;
    led.ledCtrlIs(&record);
    const Ptr<GenericIf> w = wrap(led);
    // The text is taken before the failing calls and compared after them, so a change to the
    // wrapped value that shows in its text is noticed.
    const auto before = w->strRep();
    // A missing argument is reported by the parameter's name, green, and a null list entry is
    // treated the same way on the next line.
    EXPECT_EQ(raised([&] { w->attributeOp(Op{5, 0}, list(), nullptr); }), "type: green");
    EXPECT_EQ(raised([&] { w->attributeOp(Op{12, 0}, list(nullptr), nullptr); }), "type: autoLed");
    EXPECT_EQ(raised([&] { w->attributeOp(Op{5, 0}, list(wrap(U8{1}).ptr()), nullptr); }), "type: U8");
    EXPECT_EQ(raised([&] { w->attributeOp(Op{5, 0}, list(wrap(true).ptr(), wrap(false).ptr()), nullptr); }),
              "unknown argument: greenIs");
    // update takes no arguments, so one that would suit a setter is surplus here.
    EXPECT_EQ(raised([&] { w->attributeOp(Op{10, 0}, list(wrap(true).ptr()), nullptr); }), "unknown argument: update");
    EXPECT_EQ(raised([&] { w->attributeOp(Op{4, 1}, nullptr, nullptr); }), "not supported: green op 1 false");
    EXPECT_EQ(w->strRep(), before);
    EXPECT_EQ(record.ledCtrl[0], 8);

    // A write of a flag is its setter: automatic mode ends, the record follows.
    EXPECT_EQ(w->attributeOp(Op{12, 0}, list(wrap(true).ptr()), nullptr), nullptr);  // autoGreenIs
    EXPECT_EQ(record.ledCtrl[0], 0);
    // The write through id 4 acts like a call of greenIs(true): the code goes from 0 (automatic)
    // to 9 (on), and autoGreen becomes false.
    EXPECT_EQ(write(w, 4, wrap(true)), nullptr);  // green
    EXPECT_EQ(record.ledCtrl[0], 9);
    EXPECT_FALSE(held<LedSetting>(w).autoGreen());

    // A const wrapper changes neither its value nor the record.
    const Ptr<GenericIf> cw = wrap(held<LedSetting>(w), true);
    EXPECT_EQ(raised([&] { cw->attributeOp(Op{7, 0}, list(wrap(true).ptr()), nullptr); }), constError);
    EXPECT_EQ(raised([&] { cw->attributeOp(Op{10, 0}, list(), nullptr); }), constError);
    EXPECT_EQ(record.ledCtrl[1], 8);
    // Ids 2 and 3 are not the setting's.
    EXPECT_EQ(raised([&] { read(w, 2); }), "unknown attribute: 2");
}

// The whole value is limited to 0x1fffff, and a refused write keeps the previous number. The part
// writes replace their own bits only: 0x1234 with device address 5 becomes 0x51234, and then
// 0xabcd in the low half gives 0x5abcd.
TEST_F(LiveWrappers, AddressWritesAreRangeChecked) {
    const Ptr<GenericIf> w = wrap(Address(0x1234));
    EXPECT_EQ(write(w, 2, wrap(U32{0x1fffff})), nullptr);
    EXPECT_EQ(raised([&] { write(w, 2, wrap(U32{0x200000})); }), "range: Address::value < 0 or > 0x1fffff not allowed");
    EXPECT_EQ(held<Address>(w).value(), 0x1fffffu);
    write(w, 2, wrap(U32{0x1234}));
    write(w, 3, wrap(U5(5)));
    EXPECT_EQ(held<Address>(w).value(), 0x51234u);
    write(w, 4, wrap(U16{0xabcd}));
    EXPECT_EQ(held<Address>(w).value(), 0x5abcdu);
}

// An entry of the map is read and replaced as one Clause22Address. The default temperature entry
// is page 6, offset 27; an Address is refused, as no conversion between the two address types
// takes place.
TEST_F(LiveWrappers, RegisterMapEntriesAreWholeAddresses) {
    const Ptr<GenericIf> w = wrap(AlaskaAddresses());
    EXPECT_EQ(held<Clause22Address>(read(w, 21)), Clause22Address(6, 27));
    EXPECT_EQ(write(w, 21, wrap(Clause22Address(7, 1))), nullptr);
    EXPECT_EQ(held<AlaskaAddresses>(w).temperature(), Clause22Address(7, 1));
    EXPECT_EQ(raised([&] { write(w, 21, wrap(Address(1))); }), "type: Address");
    // Asking a wrapper for a type it does not hold raises an error that names the held type, not
    // the requested one.
    EXPECT_EQ(raised([&] { w->voidPtrIs(Clause22Address::_fwkType()); }), "type: AlaskaAddresses");
}

TEST_F(LiveWrappers, ReadOnlyAttributes) {
    const Ptr<GenericIf> c = wrap(ZodErudadIzeve::Constants());
    EXPECT_EQ(held<U8>(read(c, 2)), 2);
    EXPECT_EQ(held<U8>(read(c, 3)), 4);
    EXPECT_EQ(held<Qim::String8>(read(c, 4)), "alaska");
    EXPECT_EQ(raised([&] { write(c, 4, wrap(Qim::String8("x"))); }), "not supported: phyConfigStatusName op 128 false");
    const Ptr<GenericIf> p = wrap(ZodErudadIzeve::PortId(3));
    EXPECT_EQ(held<U8>(read(p, 2)), 3);
    EXPECT_EQ(raised([&] { write(p, 2, wrap(U8{1})); }), "not supported: value op 128 false");
    // PortId has no equality test, so even comparing a wrapper with itself ends as an unknown
    // attribute.
    EXPECT_EQ(raised([&] { p->attributeOp(Op{0, 100}, p, nullptr); }), "unknown attribute: 0");
}

// An enumeration has a single attribute, value, with id 1. Its wrapper is more lenient than a
// class wrapper there, but names the type instead of the id when it refuses another id.
TEST_F(LiveWrappers, EnumerationWrappers) {
    const Ptr<GenericIf> w = wrap(blink400ms, true);
    const Ptr<GenericIf> v = w->attributeOp(Op{1, 128}, nullptr, nullptr);  // no const check, no op check
    EXPECT_EQ(v->type(), _fwkType_LedBlinkRate());
    EXPECT_EQ(held<LedBlinkRate>(v), blink400ms);
    // The const flag of w is not handed on to the result.
    EXPECT_FALSE(v->isConst());
    EXPECT_EQ(v->strRep(), "'blink400ms'");
    EXPECT_EQ(raised([&] { w->attributeOp(Op{2, 0}, nullptr, nullptr); }), "unknown attribute: LedBlinkRate");
    EXPECT_EQ(w->attributeId("value"), 1);
    // Enumerators are values, not attributes, so their names have no id.
    EXPECT_EQ(raised([&] { w->attributeId("blink400ms"); }), "unknown attribute: blink400ms");
    const Ptr<GenericIf> s = wrap(CopperStatus1::copperSpeed100m);
    EXPECT_EQ(raised([&] { s->attributeOp(Op{0, 100}, s, nullptr); }), "unknown attribute: Speed");
    // Both enumerations have the short name Speed, so the message cannot tell them apart. The
    // check is made in both directions to show that the type objects themselves are compared.
    EXPECT_EQ(raised([&] { s->voidPtrIs(QsgmiiSpecificStatus::_fwkType_Speed()); }), "type: Speed");
    EXPECT_EQ(raised([&] { wrap(QsgmiiSpecificStatus::qsgmiiSpeed10m)->voidPtrIs(CopperStatus1::_fwkType_Speed()); }),
              "type: Speed");
    // A speed field takes only its own enumeration.
    const Ptr<GenericIf> q = wrap(QsgmiiSpecificStatus(0));
    EXPECT_EQ(raised([&] { write(q, 3, s); }), "type: Speed");
    write(q, 3, wrap(QsgmiiSpecificStatus::qsgmiiSpeed1000m));
    // The word started at 0, so 0x8000 comes from the accepted write alone and the refused one
    // left nothing behind.
    EXPECT_EQ(held<QsgmiiSpecificStatus>(q).value(), 0x8000u);
}

// Names are matched in full and by case: DevAddr and devAdd both miss devAddr. Methods share one
// id space with the attributes, as toCl45 and greenIs show.
TEST_F(LiveWrappers, AttributeIdByName) {
    EXPECT_EQ(wrap(Clause22Address())->attributeId("page"), 2);
    EXPECT_EQ(wrap(Clause22Address())->attributeId("toCl45"), 4);
    EXPECT_EQ(wrap(Address())->attributeId("devAddr"), 3);
    EXPECT_EQ(raised([] { wrap(Address())->attributeId("DevAddr"); }), "unknown attribute: DevAddr");
    EXPECT_EQ(raised([] { wrap(Address())->attributeId("devAdd"); }), "unknown attribute: devAdd");
    EXPECT_EQ(wrap(LedSetting())->attributeId("greenIs"), 5);
    EXPECT_EQ(wrap(LedSetting())->attributeId("update"), 10);
    EXPECT_EQ(wrap(LedSetting())->attributeId("autoYellowIs"), 14);
    // ledCtrl is a C++ accessor of the setting, but it has no id and cannot be reached
    // generically.
    EXPECT_EQ(raised([] { wrap(LedSetting())->attributeId("ledCtrl"); }), "unknown attribute: ledCtrl");
    EXPECT_EQ(wrap(ZodErudadIzeve::Constants())->attributeId("phyConfigStatusName"), 4);
}
