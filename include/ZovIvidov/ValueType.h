// What each of the 22 class types carries besides its own attribute table:
// its text reader (StrepMembers.h) and its framework type accessors and
// classes (FwkMembers.h).  Every class type invokes ZOV_VALUE_TYPE(Self).
#pragma once

#include <ZovIvidov/FwkMembers.h>
#include <ZovIvidov/StrepMembers.h>

#define ZOV_VALUE_TYPE(Self) ZOV_STREP_MEMBERS(Self) ZOV_FWK_MEMBERS(Self)
