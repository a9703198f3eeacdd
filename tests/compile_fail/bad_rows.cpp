// SPDX-License-Identifier: MIT
// A register table with one wrong row, chosen by a macro; without one, the
// table is sound and the file compiles.
#include <ZovIvidov/RegisterValue.h>

#if defined(ZOV_BAD_ROW_overlap)
#define BAD_ROW(ROW) ROW(FIELD, 5, clash, U2, 3, 2, RW)  // bit 3 is taken
#elif defined(ZOV_BAD_ROW_width)
#define BAD_ROW(ROW) ROW(FIELD, 5, wide, U1, 9, 8, RW)  // two bits for a U1
#elif defined(ZOV_BAD_ROW_duplicate_id)
#define BAD_ROW(ROW) ROW(FIELD, 4, again, U1, 9, 9, RW)  // id 4 twice
#elif defined(ZOV_BAD_ROW_outside_register)
#define BAD_ROW(ROW) ROW(FIELD, 5, upper, U1, 16, 16, RW)  // above bit 15
#elif defined(ZOV_BAD_ROW_misspelled_kind)
#define BAD_ROW(ROW) ROW(FEILD, 5, typo, U1, 9, 9, RW)  // no such kind
#elif defined(ZOV_BAD_ROW_no_access)
#define BAD_ROW(ROW) ROW(FIELD, 5, bare, U1, 9, 9)  // no access kind
#elif defined(ZOV_BAD_ROW_unknown_access)
#define BAD_ROW(ROW) ROW(FIELD, 5, odd, U1, 9, 9, WO)  // no such access kind
#else
#define BAD_ROW(ROW) ROW(FIELD, 5, fine, U1, 9, 9, SC)
#endif

#define TEST_REGISTER(ROW)             \
    ROW(WORD,  2, value, U32)          \
    ROW(FIELD, 3, low,   U3, 2, 0, RW) \
    ROW(FIELD, 4, flag,  U1, 3, 3, LH) \
    BAD_ROW(ROW)

namespace ZovIvidov {
class TestRegister : public detail::RegisterWord<TestRegister> {
public:
    ZOV_REGISTER_VALUE(TestRegister, TEST_REGISTER)
};
ZOV_CHECK_REGISTER(TestRegister)
}  // namespace ZovIvidov

int main() { return ZovIvidov::TestRegister().low().value(); }
