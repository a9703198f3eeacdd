// SPDX-License-Identifier: MIT
// Symbol visibility of the engine: hidden unless part of its API.
#pragma once

#include <Qim/Export.h>  // the language the headers need

#define PHYREG_API __attribute__((visibility("default")))
