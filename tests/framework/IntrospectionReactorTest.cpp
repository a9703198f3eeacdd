// SPDX-License-Identifier: MIT
#include <Qim/Builtin.h>
#include <Qim/DefinitionLog.h>
#include <Qim/IntrospectionReactor.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Qim::DefinitionLog;
using Qim::Name;
using Qim::Ptr;

namespace {

// Copies the log into standard strings, so that it can be compared with an expected list in one
// step and a failure prints readable lines.
std::vector<std::string> recorded() {
    std::vector<std::string> r;
    for (const Qim::String8& l : DefinitionLog::lines()) r.emplace_back(l.charPtr());
    return r;
}

// Records definitions for the test and leaves the reactor as it found it.
class Definitions : public ::testing::Test {
protected:
    // The reactor's state is read before recording starts, so this call to global() leaves no line
    // in the log. Old lines are cleared as well, and each test begins with an empty log.
    Definitions() : wasActive_(IntrospectionReactor::global()->active()) {
        DefinitionLog::clear();
        DefinitionLog::recordingIs(true);
    }
    ~Definitions() override {
        // Recording stops first, so that restoring the reactor below adds nothing to the log after
        // it has been cleared.
        DefinitionLog::recordingIs(false);
        DefinitionLog::clear();
        IntrospectionReactor::global()->activeIs(wasActive_);
    }

    // Each test gets a new type with no attributes. It is not entered in the registry, and it
    // lives only as long as the Ptr returned.
    static Ptr<QimType> type(const char* shortName) { return Ptr<QimType>(new QimType(Name(shortName), nullptr, nullptr, {})); }

private:
    bool wasActive_;
};

}  // namespace

TEST(IntrospectionReactor, IsOneProcessWideObjectActiveByDefault) {
    Ptr<IntrospectionReactor> a = IntrospectionReactor::global();
    Ptr<IntrospectionReactor> b = IntrospectionReactor::global();
    // Two requests give two pointers to the same object, so a change of the active state is seen
    // by all users. That is why the fixture restores it.
    EXPECT_EQ(a.ptr(), b.ptr());
    EXPECT_TRUE(a->active());  // the test program runs without QIM_INTROSPECTION
}

TEST_F(Definitions, AttributesEnterTheirTypeOnlyWhileActive) {
    Ptr<QimType> t = type("CopperControl");
    QimType* u1 = Qim::U1::_fwkType();
    Ptr<IntrospectionReactor> reactor = IntrospectionReactor::global();

    reactor->activeIs(false);
    EXPECT_FALSE(reactor->active());
    // An inactive reactor still builds and returns the attribute, so callers need no null check,
    // but the type does not learn of it.
    Ptr<QimAttr> dropped = reactor->defNoninstantiatingAttr(t.ptr(), Name("reset"), u1, nullptr, {0x220007, 0x400}, 0, 3);
    EXPECT_EQ(dropped->name().string(), "reset");
    EXPECT_EQ(t->attrSet().attr(Name("reset")), nullptr);
    EXPECT_TRUE(t->attributes().empty());

    reactor->activeIs(true);
    // The same definition again, now active. It differs only in the introspection flags, 2 instead
    // of 0, and the type must pass them on.
    Ptr<QimAttr> kept = reactor->defNoninstantiatingAttr(t.ptr(), Name("reset"), u1, nullptr, {0x220007, 0x400}, 2, 3);
    kept = nullptr;  // the type holds it
    // This plain pointer stays valid because the type owns the attribute, even after the caller's
    // own reference is dropped.
    QimAttr* found = t->attrSet().attr(Name("reset"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id(), 3);
    EXPECT_EQ(found->type(), u1);
    EXPECT_EQ(found->flags(), (AttrFlags{0x220007, 0x400}));
    EXPECT_EQ(found->introspectionFlags(), 2u);
    ASSERT_EQ(t->attributes().size(), 1u);
    // The lookup by name and the list in order of definition must lead to the same object.
    EXPECT_EQ(t->attributes()[0].ptr(), found);
}

TEST_F(Definitions, EveryCallIsOneLine) {
    Ptr<QimType> led = type("LedSetting");
    Ptr<QimType> speed = type("Speed");
    QimType* none = Qim::Builtin<void*>::_fwkType();
    {
        // The inner block ends this pointer's life before the log is read. Its release is an event
        // too and gives the last expected line.
        Ptr<IntrospectionReactor> r = IntrospectionReactor::global();
        // Setting the active state writes no line, but without it the green attribute would not
        // enter its type and the lookup further down would find nothing.
        r->activeIs(true);
        r->handleNameSpace(Name("ZovIvidov"));
        r->handleType(led.ptr(), nullptr);
        led->sizeIs(16);
        led->isValueIs(true);
        led->isEnumTypeIs(false);
        led->hasGenericIfSupportIs(true);
        led->constructorArgNameQEnq(Name("value"));
        led->constructorArgTypeQEnq(Name("U8"));
        r->defNoninstantiatingAttr(led.ptr(), Name("green"), Qim::Builtin<bool>::_fwkType(), nullptr,
                                   {0x220107, 0x400}, 2, 4);
        // Deleting an attribute that was never there is accepted and logged like any other call.
        led->attrSet().attrDel(Name("greenIs"));
        // Adding to the set and queueing on the type are separate calls with separate lines. From
        // here on the log names the attribute with its type, as LedSetting.greenIs.
        Ptr<QimAttr> setter = led->attrSet().attrIs(Name("greenIs"), none, nullptr, nullptr, {0x20001, 0x400}, 5);
        setter->argNameQEnq(Name("green"));
        setter->argTypeNameQEnq(Name("bool"));
        setter->settingIs(8);
        led->attributeQEnq(setter.ptr());
        r->handleAttr(setter.ptr());
        r->handleAttrContextExit();
        r->handleType(speed.ptr(), led.ptr());
        r->defNoninstantiatingAttr(speed.ptr(), Name("copperSpeedInvalid"), speed.ptr(), nullptr,
                                   {0x20001, 0x40200400}, 0, -3);
        // No attribute called value was defined for Speed, so the lookup gives null and the log
        // says null. The later lookup of green succeeds and is logged as LedSetting.green.
        speed->valAttrIs(speed->attrSet().attr(Name("value")));
        r->handleScopeExit();
        led->valAttrIs(led->attrSet().attr(Name("green")));
        r->handleScopeExit();
        // Three exits close the three scopes opened above, innermost first: Speed, LedSetting,
        // then the namespace. The exit lines carry no name, so only their order tells which scope
        // ended.
        r->handleScopeExit();
        r->handleAttr(nullptr);
    }
    // The comparison is exact in text and order. Flags appear in hexadecimal and ids in decimal,
    // -3 included. Lookups with attr() leave no line.
    const std::vector<std::string> expected = {
        "global()",
        "handleNameSpace(ZovIvidov)",
        "handleType(LedSetting, null)",
        "sizeIs(LedSetting, 16)",
        "isValueIs(LedSetting, true)",
        "isEnumTypeIs(LedSetting, false)",
        "hasGenericIfSupportIs(LedSetting, true)",
        "constructorArgNameQEnq(LedSetting, value)",
        "constructorArgTypeQEnq(LedSetting, U8)",
        "defNoninstantiatingAttr(LedSetting, green, bool, null, 0x220107, 0x400, 0x2, 4)",
        "attrDel(LedSetting, greenIs)",
        "attrIs(LedSetting, greenIs, RawPtr, null, null, 0x20001, 0x400, 5)",
        "argNameQEnq(LedSetting.greenIs, green)",
        "argTypeNameQEnq(LedSetting.greenIs, bool)",
        "settingIs(LedSetting.greenIs, 8)",
        "attributeQEnq(LedSetting, LedSetting.greenIs)",
        "handleAttr(LedSetting.greenIs)",
        "handleAttrContextExit()",
        "handleType(Speed, LedSetting)",
        "defNoninstantiatingAttr(Speed, copperSpeedInvalid, Speed, null, 0x20001, 0x40200400, 0x0, -3)",
        "valAttrIs(Speed, null)",
        "handleScopeExit()",
        "valAttrIs(LedSetting, LedSetting.green)",
        "handleScopeExit()",
        "handleScopeExit()",
        "handleAttr(null)",
        "release(reactor)",
    };
    EXPECT_EQ(recorded(), expected);
}

TEST_F(Definitions, RegistrationIsLoggedAndNothingWhenNotRecording) {
    // This type is registered below under a process-wide name, so it is held by a plain pointer
    // and its reference is leaked instead of ending with the test.
    QimType* t = new QimType(Name("Logged"), nullptr, nullptr, {});
    t->referencesLeak();
    QimType::typeNodeIs(t, Name("ReactorTest::Logged"));
    // Switching recording off keeps the lines already written, but the size, the call to global()
    // and the scope exit that follow add none. Only clear() empties the log.
    DefinitionLog::recordingIs(false);
    t->sizeIs(4);
    IntrospectionReactor::global()->handleScopeExit();
    EXPECT_EQ(recorded(), std::vector<std::string>{"typeNodeIs(Logged, ReactorTest::Logged)"});
    DefinitionLog::clear();
    EXPECT_TRUE(DefinitionLog::lines().empty());
}
