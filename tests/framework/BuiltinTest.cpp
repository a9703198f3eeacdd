// SPDX-License-Identifier: MIT
#include <Qim/Builtin.h>
#include <Qim/Strep.h>

#include "Raised.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using Qim::GenericIf;
using Qim::Ptr;
using Qim::String8;
using QimTest::raised;

namespace {

// One built-in type with a sample value whose C++ type is hidden inside the two functions, so that
// rows for bool, String8 and void* fit in one vector. The tests below loop over these rows and
// compare type objects by address.
struct Row {
    QimType* type;
    const char* shortName;
    const char* fullName;
    std::function<Ptr<GenericIf>(bool isConst)> wrapSample;
    // Takes the address that voidPtrIs() returned. The caller must have asked for this row's own
    // type, since the pointer is cast back without a check.
    std::function<bool(const void* held)> holdsSample;
    std::string sampleText;
    std::string defaultText;
};

// Callers name T explicitly, so a literal such as 200 is converted to U8 before it is stored and
// the cast in holdsSample matches what the wrapper holds.
template <class T>
Row row(QimType* type, const char* shortName, const char* fullName, T sample, std::string text, std::string defaultText) {
    // Both lambdas capture the sample by value, since the parameter is gone once row() returns.
    // The type object is handed the address of the captured copy.
    return {type,
            shortName,
            fullName,
            [type, sample](bool isConst) { return type->genericIf(&sample, isConst); },
            [sample](const void* held) { return *static_cast<const T*>(held) == sample; },
            std::move(text),
            std::move(defaultText)};
}

std::vector<Row> builtins() {
    using namespace Qim;
    // The text of a null pointer is taken from the library's own formatter, so the RawPtr row does
    // not fix its spelling. It serves as both sample and default text, as the sample is null too.
    const std::string nullPtr = valueToStrepOfRawPtr(nullptr, typeid(void)).charPtr();
    return {
        row<bool>(Builtin<bool>::_fwkType(), "bool", "Qim::bool", true, "True", "False"),
        row<U8>(Builtin<U8>::_fwkType(), "U8", "Qim::U8", 200, "200", "0"),
        row<U16>(Builtin<U16>::_fwkType(), "U16", "Qim::U16", 0xffff, "65535", "0"),
        row<U32>(Builtin<U32>::_fwkType(), "U32", "Qim::U32", 0xffffffff, "4294967295", "0"),
        row<S16>(Builtin<S16>::_fwkType(), "S16", "Qim::S16", -32768, "-32768", "0"),
        row<String8>(Builtin<String8>::_fwkType(), "String8", "Qim::String8", String8("it's"), "'it\\'s'", "''"),
        row<void*>(Builtin<void*>::_fwkType(), "RawPtr", "Qim::RawPtr", nullptr, nullPtr, nullPtr),
        row<U1>(U1::_fwkType(), "U1", "Qim::U1", U1(1), "1", "0"),
        row<U2>(U2::_fwkType(), "U2", "Qim::U2", U2(3), "3", "0"),
        row<U3>(U3::_fwkType(), "U3", "Qim::U3", U3(7), "7", "0"),
        row<U5>(U5::_fwkType(), "U5", "Qim::U5", U5(31), "31", "0"),
    };
}

}  // namespace

TEST(Builtin, OneRegisteredLeakedTypeObjectPerType) {
    for (const Row& r : builtins()) {
        EXPECT_EQ(r.type->shortName().string(), r.shortName);
        EXPECT_EQ(r.type->fullName().string(), r.fullName);
        // Looking the full name up in the registry must give the very same object, not an equal
        // one.
        EXPECT_EQ(QimType::typeNode(r.fullName), r.type) << r.fullName;
        EXPECT_TRUE(r.type->leaked()) << r.shortName;
    }
    // Spelling the type as unsigned char must lead to the same type object as U8.
    EXPECT_EQ(Qim::Builtin<unsigned char>::_fwkType(), Qim::Builtin<Qim::U8>::_fwkType());
    EXPECT_EQ(Qim::U1::_fwkType(), Qim::U1::_fwkType());
}

// Each wrapper is asked for its value under its own type and then under the type of every other
// row, const and non-const alike.
TEST(Builtin, WrapsACopyThatOnlyItsOwnTypeReaches) {
    const std::vector<Row> rows = builtins();
    for (const Row& r : rows) {
        for (bool isConst : {false, true}) {
            Ptr<GenericIf> w = r.wrapSample(isConst);
            EXPECT_EQ(w->type(), r.type);
            EXPECT_EQ(w->isConst(), isConst);
            EXPECT_TRUE(w->notificationActive());
            EXPECT_EQ(w->strRep().charPtr(), r.sampleText) << r.shortName;
            EXPECT_TRUE(r.holdsSample(w->voidPtrIs(r.type))) << r.shortName;
            for (const Row& other : rows) {
                // Rows are told apart by type object, so this skips just the wrapper's own type.
                if (other.type == r.type) continue;
                // The message names the type the wrapper holds, not the one asked for: a U8
                // wrapper asked for a bool reports U8.
                EXPECT_EQ(raised<Qim::TypeException>([&] { w->voidPtrIs(other.type); }),
                          std::string("type mismatch: ") + r.shortName);
            }
        }
        // The cast selects the overload that takes an address rather than text or an argument
        // list. A null address means the default value: 0 for the numbers, False for bool and ''
        // for String8.
        EXPECT_EQ(r.type->genericIf(static_cast<const void*>(nullptr), false)->strRep().charPtr(), r.defaultText)
            << r.shortName;
    }
}

TEST(Builtin, CloneIsAnIndependentCopyAsConstAsTheFirst) {
    for (const Row& r : builtins()) {
        for (bool isConst : {false, true}) {
            Ptr<GenericIf> w = r.wrapSample(isConst);
            Ptr<GenericIf> c = w->clone();
            EXPECT_EQ(c->isConst(), isConst);
            EXPECT_EQ(c->type(), r.type);
            // Equal contents are not enough: the clone must hold its value at another address.
            EXPECT_NE(c->voidPtrIs(r.type), w->voidPtrIs(r.type));
            EXPECT_TRUE(r.holdsSample(c->voidPtrIs(r.type)));
        }
    }
    // Writing 6 through the clone's pointer must leave the original at 5, which shows that the two
    // share no storage.
    const Qim::U16 v = 5;
    Ptr<GenericIf> w = Qim::Builtin<Qim::U16>::_fwkType()->genericIf(&v, false);
    Ptr<GenericIf> c = w->clone();
    *static_cast<Qim::U16*>(c->voidPtrIs(Qim::Builtin<Qim::U16>::_fwkType())) = 6;
    EXPECT_EQ(w->strRep(), "5");
    EXPECT_EQ(c->strRep(), "6");
}

TEST(Builtin, TextFactoryReadsTheWholeText) {
    using namespace Qim;
    struct Case {
        QimType* type;
        const char* text;
        const char* result;  // strRep of the wrapper, or the error's what()
    };
    // Columns count from 0 and include the quotes: in 'alaska'x the closing quote is at 7, so the
    // junk starts at 8. Trailing blanks are junk as well. Numbers may be hexadecimal on input but
    // come back in decimal, so 0x1F gives 31.
    const Case cases[] = {
        {Builtin<bool>::_fwkType(), "True", "True"},
        {Builtin<bool>::_fwkType(), "False", "False"},
        {Builtin<bool>::_fwkType(), "true", "expected True or False at column 0"},
        {Builtin<U8>::_fwkType(), "255", "255"},
        {Builtin<U8>::_fwkType(), "0x1F", "31"},
        {Builtin<U8>::_fwkType(), "256", "U8::value < 0 or > 0xff not allowed"},
        {Builtin<U8>::_fwkType(), "-1", "U8::value < 0 or > 0xff not allowed"},
        {Builtin<U8>::_fwkType(), "12x", "junk at column 2 deserializing 12x"},
        {Builtin<U8>::_fwkType(), "1 ", "junk at column 1 deserializing 1 "},
        {Builtin<U16>::_fwkType(), "65536", "U16::value < 0 or > 0xffff not allowed"},
        {Builtin<U32>::_fwkType(), "4294967295", "4294967295"},
        {Builtin<U32>::_fwkType(), "4294967296", "U32::value < 0 or > 0xffffffff not allowed"},
        {Builtin<S16>::_fwkType(), "-32768", "-32768"},
        {Builtin<S16>::_fwkType(), "-32769", "S16::value < -0x8000 or > 0x7fff not allowed"},
        {Builtin<S16>::_fwkType(), "32768", "S16::value < -0x8000 or > 0x7fff not allowed"},
        {Builtin<String8>::_fwkType(), "'a\\\\b\\'c'", "'a\\\\b\\'c'"},
        {Builtin<String8>::_fwkType(), "'alaska'x", "junk at column 8 deserializing 'alaska'x"},
        {U1::_fwkType(), "1", "1"},
        {U1::_fwkType(), "2", "U1::value < 0 or > 0x01 not allowed"},
        {U2::_fwkType(), "4", "U2::value < 0 or > 0x03 not allowed"},
        {U3::_fwkType(), "0x7", "7"},
        {U5::_fwkType(), "32", "U5::value < 0 or > 0x1f not allowed"},
        {U5::_fwkType(), "-1", "U5::value < 0 or > 0x1f not allowed"},
    };
    for (const Case& c : cases) {
        std::string got;
        try {
            // A wrapper made from text keeps the constness passed in, just like one made from an
            // address.
            Ptr<GenericIf> w = c.type->genericIf(String8(c.text), true);
            EXPECT_TRUE(w->isConst());
            EXPECT_EQ(w->type(), c.type);
            got = w->strRep().charPtr();
        } catch (const RangeException& e) {
            // Malformed text arrives here too: junk and a misspelt bool raise the same class as a
            // number out of range. Any other class escapes and fails the test.
            got = e.what();
        }
        EXPECT_EQ(got, c.result) << c.type->shortName().charPtr() << " from " << c.text;
    }
    // A raw pointer cannot be made from text at all. That is a TypeException, which the loop above
    // does not catch, so it has its own check.
    EXPECT_EQ(raised<TypeException>([] { Builtin<void*>::_fwkType()->genericIf(String8("null"), false); }),
              "type mismatch: RawPtr");
}

TEST(Builtin, TakesNoArgumentListAndServesNoAttribute) {
    const Qim::U8 v = 1;
    Ptr<GenericIf> w = Qim::Builtin<Qim::U8>::_fwkType()->genericIf(&v, false);
    // Passing a wrapper pointer selects the third overload, the one for argument lists. Its
    // message names the list wrapper type, not U8.
    EXPECT_EQ(raised<Qim::TypeException>([&] { Qim::Builtin<Qim::U8>::_fwkType()->genericIf(w.ptr(), false); }),
              "type mismatch: Qim::GenericIf::List_");
    // The operation is given by number, so the message can only show the id, 0. The lookup by name
    // below shows the name instead.
    EXPECT_EQ(raised<Qim::UnknownAttrException>([&] { w->attributeOp({0, 100}, w, nullptr); }),
              "no such attribute: 0");
    EXPECT_EQ(raised<Qim::UnknownAttrException>([&] { w->attributeId("value"); }), "no such attribute: value");
}

TEST(Builtin, EveryWrapperIsDestroyedExactlyOnce) {
    // The counter covers the whole process, so the test compares against a baseline instead of
    // zero.
    const long live = Qim::PtrInterface::liveObjects();
    {
        std::vector<Ptr<GenericIf>> made;
        for (const Row& r : builtins()) {
            made.push_back(r.wrapSample(false));
            // The clone is made before push_back can move the vector's storage. With a sample and
            // a clone for each of the 11 rows and the one U5 from text, 23 wrappers are alive.
            made.push_back(made.back()->clone());
        }
        made.push_back(Qim::U5::_fwkType()->genericIf(String8("3"), false));
        EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + static_cast<long>(made.size()));
        // The vector is the sole owner of each wrapper, which also shows that a clone keeps no
        // reference to its source. Looping by reference matters: a copied Ptr would raise the
        // count to 2.
        for (const Ptr<GenericIf>& w : made) EXPECT_EQ(w->references(), 1u);
    }
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live);
}

// What code that knows the type makes inline (BuiltinValue<T>::made) is
// what libqim's factory makes: the same class, recognised by libqim's own
// key, and, once libqim released one, that very wrapper made again as new.
template <class T>
void madeInlineAsByTheFactory(const T& value) {
    SCOPED_TRACE(Qim::builtinShortName<T>());
    Qim::QimType* type = nullptr;
    Ptr<GenericIf> byFactory;
    if constexpr (Qim::isBounded<T>) {
        type = T::_fwkType();
        byFactory = T::GenericIf_Is(value, false);
    } else {
        type = Qim::Builtin<T>::_fwkType();
        byFactory = Qim::Builtin<T>::GenericIf_Is(value, false);
    }
    const std::type_info& cls = *Qim::builtinWrapperClasses[Qim::builtinIndex<T>()];
    const GenericIf& made = *byFactory;
    EXPECT_EQ(cls, typeid(made));
    const String8 text = byFactory->strRep();
    const GenericIf* const released = byFactory.ptr();
    byFactory = nullptr;
    const long live = Qim::PtrInterface::liveObjects();
    const Ptr<GenericIf> inlineMade = Qim::BuiltinValue<T>::made(value, true);
    EXPECT_EQ(Qim::PtrInterface::liveObjects(), live + 1);
    const GenericIf& remade = *inlineMade;
    EXPECT_EQ(typeid(remade), cls);
    EXPECT_EQ(inlineMade->type(), type);
    EXPECT_EQ(inlineMade->strRep(), text);
    EXPECT_TRUE(inlineMade->isConst());
    EXPECT_EQ(inlineMade->references(), 1u);
#ifndef QIM_POOL_OFF
    if constexpr (std::is_trivially_destructible_v<T>) {
        EXPECT_EQ(inlineMade.ptr(), released);
    }
#endif
    static_cast<void>(released);
}

TEST(Builtin, MadeInlineAsByTheFactory) {
    madeInlineAsByTheFactory<bool>(true);
    madeInlineAsByTheFactory<Qim::U8>(0xa5);
    madeInlineAsByTheFactory<Qim::U16>(0xbeef);
    madeInlineAsByTheFactory<Qim::U32>(0xdeadbeef);
    madeInlineAsByTheFactory<Qim::S16>(-2);
    madeInlineAsByTheFactory<String8>(String8("it's"));
    madeInlineAsByTheFactory<void*>(nullptr);
#define ZOV_MADE_BOUNDED(N) madeInlineAsByTheFactory<Qim::Bounded<N>>(Qim::Bounded<N>::max);
    QIM_BOUNDED_WIDTHS(ZOV_MADE_BOUNDED)
#undef ZOV_MADE_BOUNDED
}
