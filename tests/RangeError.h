// SPDX-License-Identifier: MIT
// The message of the range error that f raises, or a marker when it raises
// none (or another exception).
#pragma once

#include "framework/Raised.h"

#include <Qim/Exception.h>

#include <string>

namespace ZovTest {

template <class F>
std::string rangeMessage(F&& f) {
    return QimTest::raised<Qim::RangeException>(static_cast<F&&>(f));
}

}  // namespace ZovTest
