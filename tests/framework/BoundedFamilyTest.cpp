// SPDX-License-Identifier: MIT
// The bounded family, every width from 1 to 16 bits: each member named,
// registered, written, read and refused alike, its bound written out here
// a second time.
#include <Qim/Builtin.h>
#include <Qim/Strep.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Both tests take their expectations from rows of this type. The first test goes by bits and
// reaches the type object at run time, while the second goes by position and checks the C++ type
// itself.
struct Width {
    unsigned bits;
    const char* name;
    unsigned max;
    const char* message;  // of max + 1
};

// The row for width N must sit at index N - 1, because the second test looks it up that way. The
// hex in a message has at least two digits, so U1 says 0x01 while U9 says 0x1ff.
constexpr Width widths[] = {
    {1, "U1", 0x1, "U1::value < 0 or > 0x01 not allowed"},
    {2, "U2", 0x3, "U2::value < 0 or > 0x03 not allowed"},
    {3, "U3", 0x7, "U3::value < 0 or > 0x07 not allowed"},
    {4, "U4", 0xf, "U4::value < 0 or > 0x0f not allowed"},
    {5, "U5", 0x1f, "U5::value < 0 or > 0x1f not allowed"},
    {6, "U6", 0x3f, "U6::value < 0 or > 0x3f not allowed"},
    {7, "U7", 0x7f, "U7::value < 0 or > 0x7f not allowed"},
    {8, "U8", 0xff, "U8::value < 0 or > 0xff not allowed"},
    {9, "U9", 0x1ff, "U9::value < 0 or > 0x1ff not allowed"},
    {10, "U10", 0x3ff, "U10::value < 0 or > 0x3ff not allowed"},
    {11, "U11", 0x7ff, "U11::value < 0 or > 0x7ff not allowed"},
    {12, "U12", 0xfff, "U12::value < 0 or > 0xfff not allowed"},
    {13, "U13", 0x1fff, "U13::value < 0 or > 0x1fff not allowed"},
    {14, "U14", 0x3fff, "U14::value < 0 or > 0x3fff not allowed"},
    {15, "U15", 0x7fff, "U15::value < 0 or > 0x7fff not allowed"},
    {16, "U16", 0xffff, "U16::value < 0 or > 0xffff not allowed"},
};

template <unsigned N>
Qim::QimType* typeOfWidth() {
    using U = Qim::UBits<N>;
    // A width whose UBits is not a bounded wrapper gets its type object from Builtin. With if
    // constexpr the branch not taken is never instantiated, so U need not have a _fwkType() of its
    // own.
    if constexpr (Qim::isBounded<U>) return U::_fwkType();
    else return Qim::Builtin<U>::_fwkType();
}

template <std::size_t... I>
Qim::QimType* typeOfWidth(unsigned bits, std::index_sequence<I...>) {
    // The fold compares bits with every I + 1 and assigns on the match: for bits 9 that is I = 8.
    // A width outside the sequence leaves the null pointer, which the caller asserts against.
    Qim::QimType* type = nullptr;
    ((bits == I + 1 ? (type = typeOfWidth<I + 1>()) : type), ...);
    return type;
}

std::string refusal(Qim::QimType& type, const std::string& text) {
    try {
        type.genericIf(Qim::String8(text), false);
    } catch (const Qim::RangeException& e) {
        // This is the full message(), not what(). An exception of another class is not caught here
        // and fails the test.
        return e.message().charPtr();
    }
    return "accepted";
}

}  // namespace

TEST(BoundedFamily, EveryWidthIsNamedReadWrittenAndRefusedAlike) {
    for (const Width& w : widths) {
        SCOPED_TRACE(w.name);
        Qim::QimType* type = typeOfWidth(w.bits, std::make_index_sequence<16>());
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->shortName().string(), w.name);
        EXPECT_EQ(Qim::QimType::typeNode(std::string("Qim::") + w.name), type);
        const std::string max = std::to_string(w.max);
        EXPECT_EQ(type->genericIf(Qim::String8(max), false)->strRep(), max.c_str());
        EXPECT_EQ(type->genericIf(Qim::String8("0"), false)->strRep(), "0");
        // The value goes in as text, so even 65536 for U16 arrives whole instead of wrapping to 0.
        EXPECT_EQ(refusal(*type, std::to_string(w.max + 1)), w.message);
        EXPECT_EQ(refusal(*type, "-1"), w.message);
    }
}

TEST(BoundedFamily, ValuesHoldTheirNumberAndRefuseAboveTheBound) {
    // A lambda's template parameter is awkward to name in a call, so N is deduced from the type of
    // the integral_constant argument.
    auto check = []<unsigned N>(std::integral_constant<unsigned, N>) {
        using U = Qim::Bounded<N>;
        const Width& w = widths[N - 1];
        static_assert(U::bits == N);
        EXPECT_EQ(U::max, w.max);
        EXPECT_EQ(U(U::max).value(), w.max);
        EXPECT_STREQ(U::shortName(), w.name);
        try {
            // Raw must have room for max + 1. A width that filled Raw completely would wrap to 0
            // in this cast and be accepted.
            U u(static_cast<typename U::Raw>(w.max + 1));
            ADD_FAILURE() << w.name << " accepted " << w.max + 1;
        } catch (const Qim::RangeException& e) {
            EXPECT_STREQ(e.what(), w.message);
        }
        // What a wrapper holds is the number itself.
        EXPECT_EQ(U::GenericIf_Is(U(1), false)->strRep(), "1");
    };
// The semicolon is part of the macro because the list macro is invoked without one.
#define CHECK_WIDTH(N) check(std::integral_constant<unsigned, N>());
    QIM_BOUNDED_WIDTHS(CHECK_WIDTH)
#undef CHECK_WIDTH
}
