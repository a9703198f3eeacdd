// SPDX-License-Identifier: MIT
// Symbol visibility of libZodErudadIzeve: hidden unless part of the API.
#pragma once

#include <Qim/Export.h>  // the language the headers need

#define ZOV_API __attribute__((visibility("default")))
#define ZOV_HIDDEN __attribute__((visibility("hidden")))
