// Symbol visibility of the engine: hidden unless part of its API.
#pragma once

#define PHYREG_API __attribute__((visibility("default")))
