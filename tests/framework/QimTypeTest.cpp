// SPDX-License-Identifier: MIT
#include <Qim/Builtin.h>
#include <Qim/Exception.h>
#include <Qim/QimType.h>

#include "Raised.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Qim::Name;
using Qim::Ptr;
using QimTest::raised;

namespace {

// Registered types live for the process, so each test uses names of its own.
QimType* leakedType(const char* shortName) {
    QimType* t = new QimType(Name(shortName), nullptr, nullptr, QimType::QimTypeFlags{});
    t->referencesLeak();
    return t;
}

}  // namespace

static_assert(std::is_base_of_v<Qim::PtrInterface, QimType>);
// The global name and the one in namespace Qim must be the same class, since the tests use both
// spellings.
static_assert(std::is_same_v<QimType, Qim::QimType>);

TEST(QimType, ConstructionKeepsItsArguments) {
    Ptr<QimType> outer(new QimType(Name("Outer"), nullptr, nullptr, {}));
    Ptr<QimType> t(new QimType(Name("Inner"), outer.ptr(), nullptr, QimType::QimTypeFlags{0x5}));
    EXPECT_EQ(t->shortName().string(), "Inner");
    // The full name stays empty until typeNodeIs registers the type; construction sets only the
    // short one.
    EXPECT_EQ(t->fullName().string(), "");
    EXPECT_EQ(t->outer(), outer.ptr());
    EXPECT_EQ(t->base(), nullptr);
    EXPECT_EQ(t->typeFlags().bits, 0x5u);
    EXPECT_EQ(t->size(), 0u);
    EXPECT_FALSE(t->isValue() || t->isEnumType() || t->hasGenericIfSupport());
}

TEST(QimType, DefinitionsAreKept) {
    Ptr<QimType> t(new QimType(Name("Clause22Address"), nullptr, nullptr, {}));
    t->sizeIs(2);
    t->isValueIs(true);
    t->isEnumTypeIs(true);
    t->hasGenericIfSupportIs(true);
    // Argument names and types go into two separate queues that are matched by position, so each
    // name needs its type enqueued in the same order: entry 0 is page with U8, entry 1 is offset
    // with U8.
    t->constructorArgNameQEnq(Name("page"));
    t->constructorArgTypeQEnq(Name("U8"));
    t->constructorArgNameQEnq(Name("offset"));
    t->constructorArgTypeQEnq(Name("U8"));
    EXPECT_EQ(t->size(), 2u);
    EXPECT_TRUE(t->isValue() && t->isEnumType() && t->hasGenericIfSupport());
    ASSERT_EQ(t->constructorArgNames().size(), 2u);
    EXPECT_EQ(t->constructorArgNames()[0].string(), "page");
    EXPECT_EQ(t->constructorArgNames()[1].string(), "offset");
    EXPECT_EQ(t->constructorArgTypes()[0].string(), "U8");
    EXPECT_EQ(t->constructorArgTypes()[1].string(), "U8");

    Ptr<QimAttr> page = t->attrSet().attrIs(Name("page"), Qim::Builtin<Qim::U8>::_fwkType(), nullptr, nullptr,
                                            AttrFlags{0x220109, 0x40000400}, 2);
    // Creating the attribute in attrSet is separate from listing it: attributes() is filled by
    // attributeQEnq, and valAttr is a third, independent setting that null clears again.
    t->attributeQEnq(page.ptr());
    t->valAttrIs(page.ptr());
    EXPECT_EQ(t->valAttr(), page.ptr());
    ASSERT_EQ(t->attributes().size(), 1u);
    EXPECT_EQ(t->attributes()[0].ptr(), page.ptr());
    t->valAttrIs(nullptr);
    EXPECT_EQ(t->valAttr(), nullptr);
}

TEST(QimType, BaseFactoriesRaiseTheTypeError) {
    Ptr<QimType> t(new QimType(Name("Speed"), nullptr, nullptr, {}));
    const int v = 0;
    // This type was never registered, so its full name is empty and the message carries the short
    // name.
    EXPECT_EQ(raised<Qim::TypeException>([&] { t->genericIf(&v, false); }), "type mismatch: Speed");
    EXPECT_EQ(raised<Qim::TypeException>([&] { t->genericIf(Qim::String8("0"), false); }), "type mismatch: Speed");
    // The cast selects the overload that takes a GenericIf pointer. Its error names the list type,
    // not Speed.
    EXPECT_EQ(raised<Qim::TypeException>([&] { t->genericIf(static_cast<const Qim::GenericIf*>(nullptr), false); }),
              "type mismatch: Qim::GenericIf::List_");
}

// --- attribute set ---

TEST(QimAttrSet, FindsByExactWholeName) {
    Ptr<QimType> t(new QimType(Name("Address"), nullptr, nullptr, {}));
    QimType* u5 = Qim::U5::_fwkType();
    Ptr<QimAttr> devAddr = t->attrSet().attrIs(Name("devAddr"), u5, nullptr, nullptr, AttrFlags{0x220007, 0x400}, 3);
    struct Case {
        const char* name;
        bool found;
    };
    // The near misses differ by case, by a missing or extra last letter, and by a leading blank,
    // so a lookup that folds case, matches prefixes or trims would fail here.
    const Case cases[] = {{"devAddr", true}, {"DevAddr", false}, {"devAdd", false},
                          {"devAddrx", false}, {" devAddr", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(t->attrSet().attr(Name(c.name)), c.found ? devAddr.ptr() : nullptr) << c.name;
    }
    const QimAttr& a = *devAddr;
    EXPECT_EQ(a.name().string(), "devAddr");
    EXPECT_EQ(a.owner(), t.ptr());
    EXPECT_EQ(a.type(), u5);
    EXPECT_EQ(a.secondType(), nullptr);
    EXPECT_EQ(a.indexType(), nullptr);
    EXPECT_EQ(a.flags(), (AttrFlags{0x220007, 0x400}));
    EXPECT_EQ(a.introspectionFlags(), 0u);
    EXPECT_EQ(a.id(), 3);
}

TEST(QimAttrSet, AttrIsReplacesAndAttrDelRemoves) {
    Ptr<QimType> t(new QimType(Name("LedSetting"), nullptr, nullptr, {}));
    QimAttr::Set& set = t->attrSet();
    QimType* none = Qim::Builtin<void*>::_fwkType();
    set.attrIs(Name("green"), Qim::Builtin<bool>::_fwkType(), nullptr, nullptr, {}, 4);
    // Holding the replaced attribute keeps its memory in use, so the second one cannot get the
    // same address and the pointer comparison below really tells them apart.
    Ptr<QimAttr> first = set.attrIs(Name("greenIs"), none, nullptr, nullptr, {}, 5);
    Ptr<QimAttr> second = set.attrIs(Name("greenIs"), none, nullptr, nullptr, {0x20001, 0x400}, 5);
    // Three calls leave two entries, green and one greenIs, because the second greenIs takes the
    // place of the first.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.attr(Name("greenIs")), second.ptr());

    set.attrDel(Name("greenIs"));
    // Deleting a name that is not in the set does nothing and raises nothing; green must still be
    // there afterwards.
    set.attrDel(Name("noSuchAttribute"));
    EXPECT_EQ(set.attr(Name("greenIs")), nullptr);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ((*set.begin())->name().string(), "green");
    EXPECT_EQ(second->references(), 1u);  // only ours is left
}

TEST(QimAttrSet, MethodAttributesKeepTheirParameters) {
    Ptr<QimType> t(new QimType(Name("LedSetting"), nullptr, nullptr, {}));
    Ptr<QimAttr> a = t->attrSet().attrIs(Name("autoGreenIs"), Qim::Builtin<void*>::_fwkType(), nullptr, nullptr,
                                         {0x20001, 0x400}, 12);
    a->argNameQEnq(Name("autoLed"));
    a->argTypeNameQEnq(Name("bool"));
    a->settingIs(8);
    ASSERT_EQ(a->argNames().size(), 1u);
    EXPECT_EQ(a->argNames()[0].string(), "autoLed");
    EXPECT_EQ(a->argTypeNames()[0].string(), "bool");
    EXPECT_EQ(a->setting(), 8);
    // The log name joins the owning type's short name and the attribute's name with a dot; the
    // owner has no full name here.
    EXPECT_EQ(a->logName(), "LedSetting.autoGreenIs");
}

// More attributes than one block holds, released in part and made again:
// each keeps its own fields, a released one is reused, the count is exact.
TEST(QimAttrSet, AttributesOutliveReleaseAndReuseOfTheirNeighbours) {
    Ptr<QimType> t(new QimType(Name("ManyAttributes"), nullptr, nullptr, {}));
    QimAttr::Set& set = t->attrSet();
    QimType* u8 = Qim::Builtin<Qim::U8>::_fwkType();
    const long live = Qim::PtrInterface::liveObjects();
    // Built by appending: g++ 12 at -O3 warns of "a" + std::to_string(i)
    // (-Wrestrict, a false positive of its own).
    const auto nameOf = [](int i) {
        std::string name(1, 'a');
        name += std::to_string(i);
        return Name(Qim::String8(name.c_str()));
    };
    constexpr int count = 150;
    for (int i = 0; i < count; ++i) set.attrIs(nameOf(i), u8, nullptr, nullptr, {0x220007, 0x400}, i);
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + count);
    for (int i = 0; i < count; i += 2) set.attrDel(nameOf(i));
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + count / 2);
    for (int i = 0; i < count; i += 2) set.attrIs(nameOf(i), u8, nullptr, nullptr, {0x220007, 0x400}, i + 1000);
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + count);
    ASSERT_EQ(set.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QimAttr* a = set.attr(nameOf(i));
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->id(), i % 2 == 0 ? i + 1000 : i) << i;
        EXPECT_EQ(a->owner(), t.ptr());
        EXPECT_EQ(a->type(), u8);
        EXPECT_EQ(a->references(), 1u);
    }
    for (int i = 0; i < count; ++i) set.attrDel(nameOf(i));
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

// --- registry ---

TEST(Registry, FindsByFullNameInRegistrationOrder) {
    // Both types share the short name Speed, so only the full name can tell them apart in the
    // lookups below.
    QimType* a = leakedType("Speed");
    QimType* b = leakedType("Speed");
    // The registry belongs to the whole process and may already hold other types, so positions and
    // sizes are taken relative to this count.
    const auto before = QimType::typeNodeNames().size();
    QimType::typeNodeIs(a, Name("RegistryTest::First::Speed"));
    QimType::typeNodeIs(b, Name("RegistryTest::Second::Speed"));
    QimType::typeNodeIs(a, Name("RegistryTest::First::Speed"));  // the same pair again: nothing

    EXPECT_EQ(QimType::typeNode(Name("RegistryTest::First::Speed")), a);
    EXPECT_EQ(QimType::typeNode("RegistryTest::Second::Speed"), b);
    EXPECT_EQ(QimType::typeNode("RegistryTest::Second::speed"), nullptr);
    // A short name is no key: Speed finds nothing although two types carry it.
    EXPECT_EQ(QimType::typeNode("Speed"), nullptr);
    EXPECT_EQ(a->fullName().string(), "RegistryTest::First::Speed");

    const std::vector<Name> names = QimType::typeNodeNames();
    // Three calls add two names, as the repeated pair is not appended again; the new names follow
    // the old ones at before and before + 1.
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before].string(), "RegistryTest::First::Speed");
    EXPECT_EQ(names[before + 1].string(), "RegistryTest::Second::Speed");
}

TEST(Registry, RefusesConflictingRegistrations) {
    QimType* a = leakedType("A");
    Ptr<QimType> b(new QimType(Name("B"), nullptr, nullptr, {}));  // never registered
    QimType::typeNodeIs(a, Name("RegistryTest::A"));
    struct Case {
        QimType* type;
        const char* name;
        const char* message;
    };
    // One row for each refusal: a name held by another type, a type that already has another name,
    // and no type at all. The second message quotes the name the type already has, not the one
    // asked for.
    const Case cases[] = {
        {b.ptr(), "RegistryTest::A", "type name already registered: RegistryTest::A"},
        {a, "RegistryTest::Other", "type already registered as: RegistryTest::A"},
        {nullptr, "RegistryTest::Null", "no type object for: RegistryTest::Null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raised<Qim::RangeException>([&] { QimType::typeNodeIs(c.type, Name(c.name)); }), c.message);
    }
    // A refused call must change nothing: the first owner keeps its name, the other name stays
    // unknown, and b gets no full name.
    EXPECT_EQ(QimType::typeNode("RegistryTest::A"), a);
    EXPECT_EQ(QimType::typeNode("RegistryTest::Other"), nullptr);
    EXPECT_EQ(b->fullName().string(), "");
}

TEST(Registry, ReadersSeeAConsistentRegistryWhileAWriterRegisters) {
    constexpr int count = 400;
    std::vector<QimType*> types;
    std::vector<std::string> names;
    // Both vectors are filled before any thread starts and are only read after that, so they need
    // no lock; the registry is the one thing that changes under the readers.
    for (int i = 0; i < count; ++i) {
        types.push_back(leakedType("T"));
        names.push_back("RegistryTest::Concurrent" + std::to_string(i));
    }
    std::atomic<bool> done{false};
    std::atomic<long> wrong{0};
    auto reader = [&] {
        while (!done.load()) {
            for (int i = 0; i < count; i += 7) {
                QimType* found = QimType::typeNode(names[i]);
                // Null is a valid answer while the name is not registered yet; any other pointer
                // than the matching type is an error.
                if (found != nullptr && found != types[i]) ++wrong;
            }
            const std::vector<Name> all = QimType::typeNodeNames();
            for (const Name& n : all) {
                // The list is a copy taken at one moment. Nothing in this test unregisters a type,
                // so every name in it must still be found.
                if (QimType::typeNode(n) == nullptr) ++wrong;
            }
        }
    };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) readers.emplace_back(reader);
    for (int i = 0; i < count; ++i) QimType::typeNodeIs(types[i], Name(names[i].c_str()));
    // Set after the last registration, so the readers keep running while the writer works; each
    // one finishes its current pass before it sees the flag.
    done = true;
    for (std::thread& t : readers) t.join();
    // The readers only count mistakes, and the total is read after the joins, when no thread can
    // still add to it.
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < count; ++i) EXPECT_EQ(QimType::typeNode(names[i]), types[i]);
}
