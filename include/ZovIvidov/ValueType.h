// What each of the 22 class types carries besides its own attribute table:
// its text reader (StrepMembers.h) and its framework type accessors and
// classes (FwkMembers.h).  Every class type invokes ZOV_VALUE_TYPE(Self).
#pragma once

#include <ZovIvidov/Attributes.h>
#include <ZovIvidov/FwkMembers.h>
#include <ZovIvidov/StrepMembers.h>

#define ZOV_VALUE_TYPE(Self) ZOV_STREP_MEMBERS(Self) ZOV_FWK_MEMBERS(Self)

// What a class type declares from its table, written once for all: its
// short and full names, its text form, the generated accessors and
// descriptors of its rows, and the text and framework members.  Members
// generated from rows are declared here, in row order.
#define ZOV_VALUE_CLASS(ns, Self, TABLE, form)                                             \
public:                                                                                    \
    ZOV_TYPE_NAMES(ns, Self)                                                               \
    static constexpr ::ZovIvidov::StrepForm qimStrepForm = ::ZovIvidov::StrepForm::form;   \
    ZOV_ACCESSORS(TABLE)                                                                   \
    ZOV_DESCRIBE(TABLE)                                                                    \
    ZOV_VALUE_TYPE(Self)
