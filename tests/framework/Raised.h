// SPDX-License-Identifier: MIT
// What a call raised, for tables of error cases: the what() of an exception
// of class E, or a marker naming what happened instead.
#pragma once

#include <exception>
#include <string>

namespace QimTest {

template <class E, class F>
std::string raised(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("(other exception: ") + e.what() + ")";
    }
    return "(no exception)";
}

}  // namespace QimTest
