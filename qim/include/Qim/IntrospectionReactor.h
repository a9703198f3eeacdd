// SPDX-License-Identifier: MIT
// The introspection reactor: receives the description of every type
// (namespaces, types, attributes, scopes) from the definers at load.
//
// There is one, process-wide.  It is active unless the environment variable
// QIM_INTROSPECTION is "0" when libqim is loaded; activeIs() switches it
// (for tests).  Every call is recorded in the definition log
// (Qim/DefinitionLog.h), also when inactive; only defNoninstantiatingAttr
// changes anything, and only when active.
//
// global() and the release of the last reference to the reactor are logged
// too ("global()", "release(reactor)"); hold no other reference to it while
// checking a definer's sequence.
#pragma once

#include <Qim/Export.h>
#include <Qim/Ptr.h>
#include <Qim/QimType.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

namespace Qim {

class QIM_API IntrospectionReactor : public PtrInterface {
public:
    static Ptr<IntrospectionReactor> global();

    bool active() const noexcept;
    void activeIs(bool active) noexcept;

    void handleNameSpace(const Name& name);
    // Opens the scope of `type`; `second` may be null.
    void handleType(QimType* type, QimType* second);
    // A new attribute of `owner`.  When active it is entered into the
    // owner's attribute set and appended to its attribute queue.
    Ptr<QimAttr> defNoninstantiatingAttr(QimType* owner, const Name& attrName, QimType* attrType, QimType* second,
                                         const AttrFlags& flags, unsigned introspectionFlags, AttributeId id);
    void handleAttr(QimAttr* attr);
    void handleAttrContextExit();
    // Closes the innermost namespace or type scope.
    void handleScopeExit();

    ~IntrospectionReactor() override;

private:
    IntrospectionReactor() noexcept = default;
    // The reactor lives for the whole process; the last release is only logged.
    void onZeroReferences() const noexcept override;
};

}  // namespace Qim

// Kept at global scope on purpose, as QimType's are (QimType.h).
using Qim::IntrospectionReactor;
