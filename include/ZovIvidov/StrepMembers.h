// Members of every class type that belong to the text form: the parsing
// constructor, which reads one value at `it` and leaves `it` just behind
// it.  One generic reader (ZovIvidov/Strep.h) serves every type.
#pragma once

#include <ZovIvidov/Strep.h>

#define ZOV_STREP_MEMBERS(Self)                                                        \
    Self(::Qim::String8::IteratorConst& it, const ::Qim::String8::IteratorConst& end) \
        : Self(::ZovIvidov::strep::read<Self>(it, end)) {}
