// Symbol visibility of the framework stand-in: everything is hidden unless
// marked as part of its surface.
#pragma once

#define QIM_API __attribute__((visibility("default")))
#define QIM_HIDDEN __attribute__((visibility("hidden")))
