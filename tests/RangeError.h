// The message of the range error that f raises, or a marker when it raises
// none.
#pragma once

#include <Qim/Exception.h>

#include <string>

namespace ZovTest {

template <class F>
std::string rangeMessage(F&& f) {
    try {
        f();
    } catch (const Qim::RangeException& e) {
        return e.what();
    }
    return "(no exception)";
}

}  // namespace ZovTest
