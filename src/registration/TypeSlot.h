// SPDX-License-Identifier: MIT
// Creating type objects on first use, for the accessors of each unit.
#pragma once

#include <Qim/QimType.h>

namespace ZovIvidov {

// The accessor behind every _fwkType(): returns the object, creating it on
// first use.  Before creating, the unit's introspection routine gets its
// chance; when active it creates every object of its unit, this one
// included, so the pointer is tested again.  A throwing construction frees
// the memory and leaves the pointer null for the next try.
// The creation runs once, at load: out of line, so that each use of an
// accessor is its test alone.
template <class TypeClass>
[[gnu::cold, gnu::noinline]] ::Qim::QimType* createdTypeObject(::Qim::QimType*& slot, void (*unitRoutine)()) {
    unitRoutine();
    if (slot != nullptr) return slot;
    auto* object = new TypeClass;
    slot = object;
    object->referencesLeak();
    return slot;
}

template <class TypeClass>
::Qim::QimType* unitTypeObject(::Qim::QimType*& slot, void (*unitRoutine)()) {
    if (slot != nullptr) [[likely]] return slot;
    return createdTypeObject<TypeClass>(slot, unitRoutine);
}

}  // namespace ZovIvidov
