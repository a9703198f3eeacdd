// SPDX-License-Identifier: MIT
// Inside libqim: appending to the definition log (Qim/DefinitionLog.h).
#pragma once

#include <Qim/DefinitionLog.h>
#include <Qim/Export.h>

namespace Qim {

// Appends a line formatted printf-like, when recording.  Never throws: a
// line that cannot be stored is dropped.
QIM_HIDDEN void recordDefinition(const char* pattern, ...) noexcept __attribute__((format(printf, 1, 2)));

inline const char* logBool(bool value) noexcept { return value ? "true" : "false"; }

}  // namespace Qim
