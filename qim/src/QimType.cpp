#include <Qim/Exception.h>
#include <Qim/GenericIf.h>
#include <Qim/QimType.h>

#include <Qim/DefinitionLog.h>

#include "DefinitionRecord.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace Qim {

// --- QimAttr ---

QimAttr::QimAttr(QimType* owner, Name name, QimType* type, QimType* second, QimType* index, const AttrFlags& flags,
                 unsigned introspectionFlags, AttributeId id)
    : name_(static_cast<Name&&>(name)), owner_(owner), type_(type), second_(second), index_(index), flags_(flags),
      introspectionFlags_(introspectionFlags), id_(id) {}

QimAttr::~QimAttr() = default;

String8 QimAttr::logName() const {
    String8 r(QimType::logName(owner_));
    r += '.';
    r += name_.string();
    return r;
}

namespace {
const char* logName(const QimAttr* attr, String8& keep) {
    if (attr == nullptr) return "null";
    keep = attr->logName();
    return keep.charPtr();
}
}  // namespace

void QimAttr::argNameQEnq(const Name& name) {
    if (DefinitionLog::recording())
        recordDefinition("argNameQEnq(%s, %s)", logName().charPtr(), name.charPtr());
    argNames_.push_back(name);
}

void QimAttr::argTypeNameQEnq(const Name& typeName) {
    if (DefinitionLog::recording())
        recordDefinition("argTypeNameQEnq(%s, %s)", logName().charPtr(), typeName.charPtr());
    argTypeNames_.push_back(typeName);
}

void QimAttr::settingIs(int setting) {
    if (DefinitionLog::recording())
        recordDefinition("settingIs(%s, %d)", logName().charPtr(), setting);
    setting_ = setting;
}

// --- QimAttr::Set ---

QimAttr::Set::~Set() = default;

QimAttr* QimAttr::Set::attr(const Name& name) const noexcept { return attr(name.string().view()); }

// A type has a few dozen attributes at most: a scan that compares lengths
// first beats hashing the name, and entering one allocates nothing more.
QimAttr* QimAttr::Set::attr(std::string_view name) const noexcept {
    for (const Ptr<QimAttr>& a : ordered_)
        if (a->name().string().view() == name) return a.ptr();
    return nullptr;
}

namespace {
// The sketch bit of a name: from its length and its last character.
U64 sketchBit(const Name& name) noexcept {
    const std::string_view text = name.string().view();
    const unsigned last = text.empty() ? 0u : static_cast<unsigned char>(text.back());
    return U64{1} << ((text.size() * 7 + last) % 64);
}
}  // namespace

void QimAttr::Set::enter(const Ptr<QimAttr>& attr) {
    remove(attr->name());
    if (ordered_.empty()) ordered_.reserve(16);
    ordered_.push_back(attr);
    sketch_ |= sketchBit(attr->name());
}

void QimAttr::Set::remove(const Name& name) {
    if ((sketch_ & sketchBit(name)) == 0) return;
    const auto it = std::find_if(ordered_.begin(), ordered_.end(),
                                 [&name](const Ptr<QimAttr>& a) { return a->name() == name; });
    if (it != ordered_.end()) ordered_.erase(it);
}

Ptr<QimAttr> QimAttr::Set::attrIs(const Name& name, QimType* type, QimType* second, QimType* index,
                                  const AttrFlags& flags, AttributeId id) {
    recordDefinition("attrIs(%s, %s, %s, %s, %s, 0x%x, 0x%x, %d)", QimType::logName(owner_), name.charPtr(),
                     QimType::logName(type), QimType::logName(second), QimType::logName(index),
                     static_cast<unsigned>(flags.first), static_cast<unsigned>(flags.second), static_cast<int>(id));
    Ptr<QimAttr> attr(new QimAttr(owner_, name, type, second, index, flags, 0, id));
    enter(attr);
    return attr;
}

void QimAttr::Set::attrDel(const Name& name) {
    recordDefinition("attrDel(%s, %s)", QimType::logName(owner_), name.charPtr());
    remove(name);
}

// --- QimType ---

QimType::QimType(Name shortName, QimType* outer, QimType* base, const QimTypeFlags& flags)
    : shortName_(static_cast<Name&&>(shortName)), outer_(outer), base_(base), typeFlags_(flags) {}

QimType::~QimType() = default;

const char* QimType::logName(const QimType* type) noexcept {
    return type == nullptr ? "null" : type->shortName_.charPtr();
}

void QimType::sizeIs(std::size_t size) {
    recordDefinition("sizeIs(%s, %zu)", logName(this), size);
    size_ = size;
}

void QimType::isValueIs(bool isValue) {
    recordDefinition("isValueIs(%s, %s)", logName(this), logBool(isValue));
    isValue_ = isValue;
}

void QimType::isEnumTypeIs(bool isEnumType) {
    recordDefinition("isEnumTypeIs(%s, %s)", logName(this), logBool(isEnumType));
    isEnumType_ = isEnumType;
}

void QimType::hasGenericIfSupportIs(bool supported) {
    recordDefinition("hasGenericIfSupportIs(%s, %s)", logName(this), logBool(supported));
    hasGenericIfSupport_ = supported;
}

void QimType::constructorArgNameQEnq(const Name& name) {
    recordDefinition("constructorArgNameQEnq(%s, %s)", logName(this), name.charPtr());
    constructorArgNames_.push_back(name);
}

void QimType::constructorArgTypeQEnq(const Name& typeName) {
    recordDefinition("constructorArgTypeQEnq(%s, %s)", logName(this), typeName.charPtr());
    constructorArgTypes_.push_back(typeName);
}

void QimType::valAttrIs(QimAttr* attr) {
    if (DefinitionLog::recording()) {
        String8 keep;
        recordDefinition("valAttrIs(%s, %s)", logName(this), Qim::logName(attr, keep));
    }
    valAttr_ = attr;
}

void QimType::attributeQEnq(QimAttr* attr) {
    if (DefinitionLog::recording()) {
        String8 keep;
        recordDefinition("attributeQEnq(%s, %s)", logName(this), Qim::logName(attr, keep));
    }
    if (attr != nullptr) attributeQEnqUnlogged(attr);
}

void QimType::attributeQEnqUnlogged(QimAttr* attr) {
    // Types come with a few dozen attributes: room for them at once.
    if (attributes_.empty()) attributes_.reserve(16);
    attributes_.emplace_back(attr);
}

Ptr<GenericIf> QimType::genericIf(const void*, bool) const { GenericIf::throwTypeException(shortName_.string()); }
Ptr<GenericIf> QimType::genericIf(const GenericIf*, bool) const {
    GenericIf::throwTypeException("Qim::GenericIf::List_");
}
Ptr<GenericIf> QimType::genericIf(const String8&, bool) const { GenericIf::throwTypeException(shortName_.string()); }

// --- registry ---

namespace {
struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::string_view, QimType*> byName;  // keys point into the types' full names
    std::vector<QimType*> ordered;
};
Registry& registry() {
    // Types are never unregistered, nor is the registry torn down.
    static Registry* r = [] {
        auto* fresh = new Registry;
        fresh->byName.reserve(128);
        return fresh;
    }();
    return *r;
}
}  // namespace

void QimType::typeNodeIs(QimType* type, const Name& fullName) {
    recordDefinition("typeNodeIs(%s, %s)", logName(type), fullName.charPtr());
    if (type == nullptr) throwRangeException("no type object for: " + fullName.string());
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    const auto it = r.byName.find(fullName.string().view());
    if (it != r.byName.end()) {
        if (it->second == type) return;
        lock.unlock();
        throwRangeException("type name already registered: " + fullName.string());
    }
    if (!type->fullName_.string().empty()) {
        const String8 former = type->fullName_.string();
        lock.unlock();
        throwRangeException("type already registered as: " + former);
    }
    // Room first, so that a failed insert below leaves the list as it was;
    // grown geometrically, as registrations come by the dozen at each load.
    if (r.ordered.size() == r.ordered.capacity()) r.ordered.reserve(std::max<std::size_t>(64, 2 * r.ordered.size()));
    type->fullName_ = fullName;
    try {
        r.byName.emplace(type->fullName_.string().view(), type);
    } catch (...) {
        type->fullName_ = Name();
        throw;
    }
    r.ordered.push_back(type);  // room was reserved
}

QimType* QimType::typeNode(std::string_view fullName) noexcept {
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    const auto it = r.byName.find(fullName);
    return it == r.byName.end() ? nullptr : it->second;
}

QimType* QimType::typeNode(const Name& fullName) noexcept { return typeNode(fullName.string().view()); }

std::vector<Name> QimType::typeNodeNames() {
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    std::vector<Name> names;
    names.reserve(r.ordered.size());
    for (const QimType* t : r.ordered) names.push_back(t->fullName());
    return names;
}

}  // namespace Qim
