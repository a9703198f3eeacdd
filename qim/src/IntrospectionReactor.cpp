// SPDX-License-Identifier: MIT
#include <Qim/IntrospectionReactor.h>

#include <Qim/DefinitionLog.h>

#include "DefinitionRecord.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Qim {

namespace {
// Active is the default: an unset variable counts as on, and only the exact text 0 turns it off,
// so an empty value, 00 or false leaves it on.
bool activeFromEnvironment() noexcept {
    const char* setting = std::getenv("QIM_INTROSPECTION");
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

// A function-local static is initialised on the first call, so the flag is ready even if another
// file's static initialiser asks for it before readAtLoad has run.
std::atomic<bool>& activeFlag() noexcept {
    static std::atomic<bool> active{activeFromEnvironment()};
    return active;
}

// The environment is read when libqim is loaded, not at first use.
[[maybe_unused]] const bool readAtLoad = (activeFlag(), true);
}  // namespace

Ptr<IntrospectionReactor> IntrospectionReactor::global() {
    static IntrospectionReactor* reactor = new IntrospectionReactor;  // never destroyed
    recordDefinition("global()");
    return Ptr<IntrospectionReactor>(reactor);
}

IntrospectionReactor::~IntrospectionReactor() = default;

// Overrides the base behaviour of deleting the object: reaching zero references is only recorded,
// so the one reactor stays valid and a later global() hands it out again.
void IntrospectionReactor::onZeroReferences() const noexcept { recordDefinition("release(reactor)"); }

// Relaxed order is enough because the flag publishes no other data; another thread may merely see
// a change a little late.
bool IntrospectionReactor::active() const noexcept { return activeFlag().load(std::memory_order_relaxed); }
void IntrospectionReactor::activeIs(bool active) noexcept { activeFlag().store(active, std::memory_order_relaxed); }

void IntrospectionReactor::handleNameSpace(const Name& name) {
    recordDefinition("handleNameSpace(%s)", name.charPtr());
}

void IntrospectionReactor::handleType(QimType* type, QimType* second) {
    if (DefinitionLog::recording())
        recordDefinition("handleType(%s, %s)", QimType::logName(type), QimType::logName(second));
}

Ptr<QimAttr> IntrospectionReactor::defNoninstantiatingAttr(QimType* owner, const Name& attrName, QimType* attrType,
                                                           QimType* second, const AttrFlags& flags,
                                                           unsigned introspectionFlags, AttributeId id) {
    if (DefinitionLog::recording())
        recordDefinition("defNoninstantiatingAttr(%s, %s, %s, %s, 0x%x, 0x%x, 0x%x, %d)", QimType::logName(owner),
                     attrName.charPtr(), QimType::logName(attrType), QimType::logName(second),
                     static_cast<unsigned>(flags.first), static_cast<unsigned>(flags.second), introspectionFlags,
                     static_cast<int>(id));
    Ptr<QimAttr> attr(new QimAttr(owner, attrName, attrType, second, nullptr, flags, introspectionFlags, id));
    if (active() && owner != nullptr) {
        owner->attrSet_.enter(attr);
        owner->attributeQEnqUnlogged(attr.ptr());
    }
    return attr;
}

void IntrospectionReactor::handleAttr(QimAttr* attr) {
    // logName() builds a new string, so the test spares that work when nothing is being recorded.
    if (DefinitionLog::recording())
        recordDefinition("handleAttr(%s)", attr == nullptr ? "null" : attr->logName().charPtr());
}

void IntrospectionReactor::handleAttrContextExit() { recordDefinition("handleAttrContextExit()"); }
void IntrospectionReactor::handleScopeExit() { recordDefinition("handleScopeExit()"); }

}  // namespace Qim
