// SPDX-License-Identifier: MIT
// Symbol visibility of the framework stand-in: everything is hidden unless
// marked as part of its surface.  And the language every installed header
// needs (the model's and the engine's Export.h include this one): an older
// one stops here, with one error, a header that is not there, since after
// an #error the compiler would go on to the error of every later line.
#pragma once

#if __cplusplus < 202002L
#include <ZodErudadIzeve needs C++20 (-std=c++20)>
#endif

#define QIM_API __attribute__((visibility("default")))
#define QIM_HIDDEN __attribute__((visibility("hidden")))
