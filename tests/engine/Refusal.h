// SPDX-License-Identifier: MIT
// What a call of the engine's refuses with: the message of the library's
// exception or of the engine's own, or "accepted" when it refuses nothing.
#pragma once

#include <Qim/Exception.h>

#include <exception>
#include <string>

template <class F>
std::string refusalOf(const F& f) {
    try {
        f();
    } catch (const Qim::Exception& e) {
        return std::string(e.message().view());
    } catch (const std::exception& e) {
        return e.what();
    }
    return "accepted";
}
