// SPDX-License-Identifier: MIT
// Values built from generic argument lists and from text through the type
// objects' factories, and the generic road from a text to a field's name.
#include "Generic.h"

#include <Qim/Strep.h>

using namespace ZovIvidov;
using namespace ZovTest;

namespace {

// Asks for a const wrapper each time. The list factory does not honour that, as the test of the
// defaults checks, whereas the factories from an address and from text do.
Ptr<GenericIf> fromList(Qim::QimType* type, const Ptr<GenericIf>& args) { return type->genericIf(args.ptr(), true); }

// The integer type matters here: list arguments are not converted, so U8 and U32 wrappers are not
// interchangeable.
Ptr<GenericIf> u8(U8 n) { return wrap(n); }
Ptr<GenericIf> u32(U32 n) { return wrap(n); }

}  // namespace

// An empty list stands for the default constructor, also for types such as Clause22Address that
// otherwise demand all their arguments.
TEST_F(LiveWrappers, EmptyListsGiveDefaults) {
    struct Case {
        Qim::QimType* type;
        std::string text;
    };
    // For the compound types the expected text is made from a default value built in C++, so a
    // changed default does not need a second edit here.
    const Case cases[] = {
        {ZodErudadIzeve::PortId::_fwkType(), "0"},
        {Address::_fwkType(), "0"},
        {CopperControl::_fwkType(), "0"},
        {Clause22Address::_fwkType(), valueToStrep(Clause22Address()).charPtr()},
        {HalConstants::_fwkType(), valueToStrep(HalConstants()).charPtr()},
        {AlaskaAddresses::_fwkType(), valueToStrep(AlaskaAddresses()).charPtr()},
        {LedSetting::_fwkType(), valueToStrep(LedSetting()).charPtr()},
        {ZodErudadIzeve::Constants::_fwkType(), ""},
    };
    for (const Case& c : cases) {
        const Ptr<GenericIf> w = fromList(c.type, list());
        EXPECT_EQ(w->type(), c.type);
        EXPECT_FALSE(w->isConst());  // whatever the factory was asked
        EXPECT_EQ(std::string(w->strRep().charPtr()), c.text);
    }
}

// Each failing list has a distinct error, and the texts show which check comes first. Missing and
// null arguments are named by parameter, surplus ones by the type being built, and mistyped ones
// by the type that was passed.
TEST_F(LiveWrappers, ListArgumentsAreCheckedFrontToBack) {
    Qim::QimType* c22 = Clause22Address::_fwkType();
    EXPECT_EQ(held<Clause22Address>(fromList(c22, list(u8(6).ptr(), u8(27).ptr()))), Clause22Address(6, 27));
    // One argument is not enough: offset has no default once a page is given.
    EXPECT_EQ(raised([&] { fromList(c22, list(u8(6).ptr())); }), "type: offset");
    EXPECT_EQ(raised([&] { fromList(c22, list(nullptr, u8(27).ptr())); }), "type: page");
    EXPECT_EQ(raised([&] { fromList(c22, list(u8(6).ptr(), u8(27).ptr(), u8(1).ptr())); }),
              "unknown argument: Clause22Address");
    // The number 6 would fit a page, but the wrapper's type decides, not its value. The same holds
    // for the next line.
    EXPECT_EQ(raised([&] { fromList(c22, list(u32(6).ptr(), u8(27).ptr())); }), "type: U32");
    EXPECT_EQ(raised([&] { fromList(c22, list(wrap(U5(6)).ptr(), u8(27).ptr())); }), "type: U5");

    Qim::QimType* address = Address::_fwkType();
    EXPECT_EQ(held<Address>(fromList(address, list(u32(0x1fffff).ptr()))), Address(0x1fffff));
    EXPECT_EQ(raised([&] { fromList(address, list(u32(0x200000).ptr())); }),
              "range: Address::value < 0 or > 0x1fffff not allowed");
    // This list has two faults, a value above 0x1fffff and one argument too many, so the message
    // reveals the order of the checks.
    EXPECT_EQ(raised([&] { fromList(address, list(u32(0x200000).ptr(), u32(1).ptr())); }),
              "unknown argument: Address");  // surplus before range

    Qim::QimType* port = ZodErudadIzeve::PortId::_fwkType();
    EXPECT_EQ(held<ZodErudadIzeve::PortId>(fromList(port, list(u8(3).ptr()))), ZodErudadIzeve::PortId(3));
    EXPECT_EQ(raised([&] { fromList(port, list(u8(4).ptr())); }), "range: PortId::value < 0 or > 3 not allowed");

    // HalConstants and LedSetting accept only the empty list; their attributes have to be set
    // afterwards.
    EXPECT_EQ(raised([&] { fromList(HalConstants::_fwkType(), list(u8(1).ptr())); }), "unknown argument: HalConstants");
    EXPECT_EQ(raised([&] { fromList(LedSetting::_fwkType(), list(wrap(true).ptr())); }), "unknown argument: LedSetting");
    EXPECT_EQ(held<CopperStatus1>(fromList(CopperStatus1::_fwkType(), list(u32(0x8c00).ptr()))).value(), 0x8c00u);
    EXPECT_EQ(raised([&] { fromList(CopperStatus1::_fwkType(), list(u8(1).ptr())); }), "type: U8");

    // The cast selects the overload for argument lists. A null list is an error there, unlike a
    // null address, which yields a default value.
    EXPECT_EQ(raised([&] { c22->genericIf(static_cast<const GenericIf*>(nullptr), false); }), "type: Qim::GenericIf::List_");
    EXPECT_EQ(raised([&] { fromList(c22, u8(1)); }), "type: Qim::GenericIf::List_");
    // The caller's list is left as it was.
    const Ptr<GenericIf> args = list(u8(6).ptr(), u8(27).ptr());
    fromList(c22, args);
    // Building the value must not consume the list: both entries are still in it.
    EXPECT_EQ(static_cast<const Qim::GenericIf::List*>(args->voidPtrIs(Qim::GenericIf::List::_fwkType()))->size(), 2u);
}

// The other two overloads take the address of a value, which is copied, or a text, which is
// parsed. Both pass the const flag on to the wrapper.
TEST_F(LiveWrappers, FactoriesFromAddressAndText) {
    // The typed null pointer selects the overload for addresses, where null means a default value.
    const HalConstants* none = nullptr;
    EXPECT_EQ(HalConstants::_fwkType()->genericIf(none, false)->strRep(),
              "Value('ZovIvidov::HalConstants', ** {'pageOffset': 22, 'cl22To45DevType': 3})");
    CopperControl v(0x1140);
    const Ptr<GenericIf> cw = CopperControl::_fwkType()->genericIf(&v, true);
    EXPECT_TRUE(cw->isConst());
    EXPECT_EQ(raised([&] { write(cw, 2, u32(0)); }), "const: attempting to modify a const instance");
    v.valueIs(0);  // the wrapper holds its own copy
    EXPECT_EQ(held<CopperControl>(cw).value(), 0x1140u);

    Qim::QimType* led = LedSetting::_fwkType();
    // The setting's own text cannot be read back: it mentions ledCtrl, which the parser refuses as
    // an attribute. A text that gives just the flags is accepted, as the next check shows.
    EXPECT_EQ(raised([&] { led->genericIf(valueToStrep(LedSetting()), false); }),
              "range: LedSetting has no such attribute: ledCtrl");
    EXPECT_TRUE(held<LedSetting>(led->genericIf(Qim::String8("Value('ZovIvidov::LedSetting', ** {'green': True})"), false))
                    .green());
    Qim::QimType* constants = ZodErudadIzeve::Constants::_fwkType();
    EXPECT_NE(raised([&] { constants->genericIf(Qim::String8(""), false); }), "(none)");
    EXPECT_TRUE(constants->genericIf(Qim::String8("Value('ZodErudadIzeve::Constants', ** {})"), false));
    // Columns count from 0: the digits of 12x are at 0 and 1, the junk at 2.
    EXPECT_EQ(raised([&] { Address::_fwkType()->genericIf(Qim::String8("12x"), false); }),
              "range: junk at column 2 deserializing 12x");
    const Ptr<GenericIf> speed = CopperStatus1::_fwkType_Speed()->genericIf(Qim::String8("'copperSpeed100m'"), true);
    EXPECT_EQ(held<CopperStatus1::Speed>(speed), CopperStatus1::copperSpeed100m);
    EXPECT_TRUE(speed->isConst());
    // The name belongs to the Speed of another register, and an enumeration accepts only its own
    // enumerators.
    EXPECT_EQ(raised([&] { QsgmiiSpecificStatus::_fwkType_Speed()->genericIf(Qim::String8("'copperSpeed100m'"), true); }),
              "range: Speed");
    EXPECT_EQ(held<LedBlinkRate>(_fwkType_LedBlinkRate()->genericIf(static_cast<const void*>(nullptr), false)), blink42ms);
}

// Goes from names and text to a field's name without a C++ type: the registry gives the type, the
// type parses 35840 (0x8c00), and the name speed gives id 3, whose value prints as its enumerator.
TEST_F(LiveWrappers, FromTextToFieldNameThroughTheRegistry) {
    Qim::QimType* type = Qim::QimType::typeNode("ZovIvidov::CopperStatus1");
    // Stops the test here, since the pointer is used on the next line.
    ASSERT_NE(type, nullptr);
    const Ptr<GenericIf> status = type->genericIf(Qim::String8("35840"), false);
    const Qim::AttributeId speed = status->attributeId("speed");
    EXPECT_EQ(speed, 3);
    const Ptr<GenericIf> value = read(status, speed);
    EXPECT_EQ(value->type(), CopperStatus1::_fwkType_Speed());
    EXPECT_EQ(value->strRep(), "'copperSpeed1000m'");
}

// voidPtrIs gives the address of the value inside the wrapper, so a change through it shows in
// later reads: 0x40 prints as 64 and sets the field with id 10. The const flag guards attribute
// operations, not this pointer.
TEST_F(LiveWrappers, WrappersHoldPrivateCopies) {
    const Ptr<GenericIf> w = wrap(CopperControl(1), true);
    auto* p = static_cast<CopperControl*>(w->voidPtrIs(CopperControl::_fwkType()));  // even when const
    p->valueIs(0x40);
    EXPECT_EQ(w->strRep(), "64");
    EXPECT_EQ(held<U1>(read(w, 10)), U1(1));
    // A clone takes over the const flag but has its own value, so setting it to 2 leaves the
    // original at 64.
    const Ptr<GenericIf> copy = w->clone();
    EXPECT_TRUE(copy->isConst());
    EXPECT_NE(copy.ptr(), w.ptr());
    static_cast<CopperControl*>(copy->voidPtrIs(CopperControl::_fwkType()))->valueIs(2);
    EXPECT_EQ(copy->strRep(), "2");
    EXPECT_EQ(w->strRep(), "64");
    EXPECT_TRUE(copy->notificationActive());
    EXPECT_TRUE(copy->isRegisteredNotifiee());
    copy->qimDoZombieReactors(true);
    EXPECT_TRUE(copy->qimMarkedForDeletion());
    const Ptr<GenericIf> empty = wrap(ZodErudadIzeve::Constants());
    EXPECT_EQ(empty->strRep(), "");
    // Constants prints as nothing, yet its wrapper still has an object whose address can be asked
    // for.
    EXPECT_NE(empty->voidPtrIs(ZodErudadIzeve::Constants::_fwkType()), nullptr);
}
