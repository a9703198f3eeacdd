// SPDX-License-Identifier: MIT
#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>
#include <Qim/QimType.h>

namespace Qim {


// The default for an object without attributes: every name is unknown.
AttributeId GenericIf::attributeId(String8 name) const { throwUnknownAttrException(name); }

Ptr<GenericIf> GenericIf::attributeOp(const AttributeOp& op, const Ptr<const GenericIf>&, const Ptr<GenericIf>&) {
    // Only the number is known here, so it stands in for the name: id 7 gives "no such attribute:
    // 7".
    throwUnknownAttrException(format("%d", static_cast<int>(op.attrId)));
}

void GenericIf::qimDoZombieReactors(bool marked) {
    // Sets the mark only when it changes, so a repeated call with the same value does nothing.
    if (marked != qimMarkedForDeletion()) qimMarkedForDeletionIs(marked);
}

void GenericIf::throwTypeException(const String8& name) { throw TypeException(name); }
void GenericIf::throwConstException(const String8& name) { throw ConstException(name); }
void GenericIf::throwUnknownArgException(const String8& name) { throw UnknownArgException(name); }
void GenericIf::throwUnknownAttrException(const String8& name) { throw UnknownAttrException(name); }
void GenericIf::throwBadIndexAttrException(const String8& name) { throw BadIndexAttrException(name); }
void GenericIf::throwOpNotSupportedException(const String8& name, AttributeOp::OpId op, bool flag) {
    throw OpNotSupportedException(name, op, flag);
}

// --- List ---

GenericIf::List::Element GenericIf::List::popFront() {
    // The list must not be empty. The element is moved out first, because pop_front destroys its
    // slot.
    Element first = static_cast<Element&&>(elements_.front());
    elements_.pop_front();
    return first;
}

// --- List_ ---

Ptr<GenericIf::List_> GenericIf::List_::List_Is(const List& list, bool isConst) {
    Ptr<List_> made(new List_(list, isConst));
    made->hasNotificationActiveIs(true);
    return made;
}

GenericIf::List_::~List_() = default;

const QimType* GenericIf::List_::type() const { return List::_fwkType(); }

void* GenericIf::List_::voidPtrIs(const Ptr<const QimType>& type) const {
    // Matches by address, as the other builtin wrappers do; the error carries the short name
    // "List".
    if (type.ptr() != List::_fwkType()) throwTypeException(List::_fwkType()->shortName().string());
    return const_cast<List*>(&list_);
}

String8 GenericIf::List_::strRep() const {
    String8 r("[");
    bool first = true;
    for (const List::Element& e : list_) {
        if (!first) r += ", ";
        first = false;
        // Each element writes itself, so nested lists nest their brackets. A list of 1 and a null
        // element gives "[1, null]", an empty one "[]".
        r += e ? e->strRep() : String8("null");
    }
    r += ']';
    return r;
}

// Copies the list into a new wrapper of the same constness; clone() is not called on the elements.
Ptr<GenericIf> GenericIf::List_::clone() { return List_Is(list_, isConst()); }

}  // namespace Qim
