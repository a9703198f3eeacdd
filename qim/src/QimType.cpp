// SPDX-License-Identifier: MIT
#include <Qim/Exception.h>
#include <Qim/GenericIf.h>
#include <Qim/ObjectPool.h>
#include <Qim/QimType.h>

#include <Qim/DefinitionLog.h>

#include "DefinitionRecord.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Qim {

// --- QimAttr ---

QimAttr::QimAttr(QimType* owner, Name name, QimType* type, QimType* second, QimType* index, const AttrFlags& flags,
                 unsigned introspectionFlags, AttributeId id)
    : name_(static_cast<Name&&>(name)), owner_(owner), type_(type), second_(second), index_(index), flags_(flags),
      introspectionFlags_(introspectionFlags), id_(id) {}

QimAttr::~QimAttr() = default;

#ifdef QIM_POOL_OFF

// Under a sanitizer each attribute is its own allocation, so that a use
// after release stays visible.
void* QimAttr::operator new(std::size_t size) { return ::operator new(size); }
void QimAttr::operator delete(void* object, std::size_t) noexcept { ::operator delete(object); }

#else

namespace {
// Blocks of attributes, never given back: what a library defines lives as
// long as its types, which stay registered.
struct AttrBlocks {
    struct Hold {
        explicit Hold(std::atomic_flag& f) noexcept : flag(f) {
            // Contended only when threads load libraries at once: the
            // holder may have been preempted, so give it the core.
            while (flag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Hold() { flag.clear(std::memory_order_release); }
        std::atomic_flag& flag;
    };
    static constexpr std::size_t perBlock = 64;
    std::atomic_flag busy;  // held for a few instructions: a spin is cheaper than a mutex
    void* released = nullptr;  // a list through the first word of each
    unsigned char* next = nullptr;
    std::size_t left = 0;
};
AttrBlocks& attrBlocks() noexcept {
    static constinit AttrBlocks blocks;
    return blocks;
}
}  // namespace

void* QimAttr::operator new(std::size_t size) {
    if (size != sizeof(QimAttr)) return ::operator new(size);
    AttrBlocks& b = attrBlocks();
    const AttrBlocks::Hold hold(b.busy);
    if (void* object = b.released) {
        b.released = *static_cast<void**>(object);
        return object;
    }
    if (b.left == 0) {
        b.next = static_cast<unsigned char*>(::operator new(AttrBlocks::perBlock * sizeof(QimAttr)));
        b.left = AttrBlocks::perBlock;
    }
    void* object = b.next;
    b.next += sizeof(QimAttr);
    --b.left;
    return object;
}

void QimAttr::operator delete(void* object, std::size_t size) noexcept {
    if (object == nullptr) return;
    if (size != sizeof(QimAttr)) {
        ::operator delete(object);
        return;
    }
    AttrBlocks& b = attrBlocks();
    const AttrBlocks::Hold hold(b.busy);
    *static_cast<void**>(object) = b.released;
    b.released = object;
}

#endif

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

namespace {
// The room a type's lists of attributes take at their first entry.  Most
// types have fewer than eight; the memory a library's load touches is
// what its load costs, page by page, more than a list growing once.
constexpr std::size_t firstRoom = 8;
}  // namespace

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
    if (ordered_.empty()) ordered_.reserve(firstRoom);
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
    if (DefinitionLog::recording())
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
    if (DefinitionLog::recording())
        recordDefinition("constructorArgNameQEnq(%s, %s)", logName(this), name.charPtr());
    constructorArgNames_.push_back(name);
}

void QimType::constructorArgTypeQEnq(const Name& typeName) {
    if (DefinitionLog::recording())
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
    if (attributes_.empty()) attributes_.reserve(firstRoom);
    attributes_.emplace_back(attr);
}

Ptr<GenericIf> QimType::genericIf(const void*, bool) const { GenericIf::throwTypeException(shortName_.string()); }
Ptr<GenericIf> QimType::genericIf(const GenericIf*, bool) const {
    GenericIf::throwTypeException("Qim::GenericIf::List_");
}
Ptr<GenericIf> QimType::genericIf(const String8&, bool) const { GenericIf::throwTypeException(shortName_.string()); }

// --- registry ---

namespace {

// The registry is read far more often than written, from any thread, and a
// registration must never wait on its readers: it happens inside a load,
// under the dynamic loader's lock.  So readers take no lock at all.  They
// find the current table with one acquire load and read it; registrations,
// one at a time under `writing`, add to it in place, each entry published
// by a release store, or, when it is full, build a table of twice the room
// and publish that whole.  A replaced table is never freed (a reader may
// still be in it): it stays reachable from its successor, and as the room
// doubles, all of them together hold less than the current one.
struct Table {
    // One slot of the open-addressed index: empty while its type is null.
    struct Slot {
        std::atomic<std::size_t> hash{0};
        std::atomic<QimType*> type{nullptr};
    };

    std::size_t mask;  // slots - 1, slots a power of two
    std::size_t room;  // types it takes: half its slots, so a probe is short
    // Types registered, in order; entries below `count` are final.
    std::atomic<std::size_t> count{0};
    QimType** ordered;
    Slot* slots;
    const Table* former;
};

// Before the first registration: no room, and one empty slot to end every
// probe.
constinit Table::Slot noSlot[1];
constinit Table none{0, 0, {0}, nullptr, noSlot, nullptr};

constinit std::atomic<Table*> current{&none};
constinit std::mutex writing;

std::size_t hashOf(std::string_view name) noexcept { return std::hash<std::string_view>{}(name); }

// The registered type of that name in `t`, or null.
QimType* find(const Table& t, std::string_view name, std::size_t hash) noexcept {
    for (std::size_t i = hash & t.mask;; i = (i + 1) & t.mask) {
        QimType* type = t.slots[i].type.load(std::memory_order_acquire);
        if (type == nullptr) return nullptr;
        if (t.slots[i].hash.load(std::memory_order_relaxed) == hash && type->fullName().string().view() == name)
            return type;
    }
}

// Enters a type (its full name set) into a table with room for it; seen by
// readers once its slot's type is stored, listed once the count is.
void enter(Table& t, QimType* type, std::size_t hash) noexcept {
    std::size_t i = hash & t.mask;
    while (t.slots[i].type.load(std::memory_order_relaxed) != nullptr) i = (i + 1) & t.mask;
    t.slots[i].hash.store(hash, std::memory_order_relaxed);
    t.slots[i].type.store(type, std::memory_order_release);
    const std::size_t n = t.count.load(std::memory_order_relaxed);
    t.ordered[n] = type;
    t.count.store(n + 1, std::memory_order_release);
}

// A table of twice the room holding everything of `t`, not yet published.
Table* grown(const Table& t) {
    const std::size_t room = std::max<std::size_t>(64, 2 * t.room);
    std::unique_ptr<QimType*[]> ordered(new QimType*[room]);
    std::unique_ptr<Table::Slot[]> slots(new Table::Slot[2 * room]);
    auto* fresh = new Table{2 * room - 1, room, {0}, ordered.release(), slots.release(), &t};
    const std::size_t n = t.count.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < n; ++i) enter(*fresh, t.ordered[i], hashOf(t.ordered[i]->fullName().string().view()));
    return fresh;
}

}  // namespace

void QimType::typeNodeIs(QimType* type, const Name& fullName) {
    recordDefinition("typeNodeIs(%s, %s)", logName(type), fullName.charPtr());
    if (type == nullptr) throwRangeException("no type object for: " + fullName.string());
    const std::string_view name = fullName.string().view();
    const std::size_t hash = hashOf(name);
    std::unique_lock lock(writing);
    // Only registrations change the tables, and they hold `writing`.
    Table* const t = current.load(std::memory_order_relaxed);
    if (QimType* found = find(*t, name, hash)) {
        if (found == type) return;
        lock.unlock();
        throwRangeException("type name already registered: " + fullName.string());
    }
    if (!type->fullName_.string().empty()) {
        const String8 former = type->fullName_.string();
        lock.unlock();
        throwRangeException("type already registered as: " + former);
    }
    // A new table first, if one is needed, so that a failed allocation
    // leaves everything as it was.
    Table* const target = t->count.load(std::memory_order_relaxed) == t->room ? grown(*t) : t;
    type->fullName_ = fullName;
    enter(*target, type, hash);
    if (target != t) current.store(target, std::memory_order_release);
}

QimType* QimType::typeNode(std::string_view fullName) noexcept {
    return find(*current.load(std::memory_order_acquire), fullName, hashOf(fullName));
}

QimType* QimType::typeNode(const Name& fullName) noexcept { return typeNode(fullName.string().view()); }

std::vector<Name> QimType::typeNodeNames() {
    const Table& t = *current.load(std::memory_order_acquire);
    const std::size_t n = t.count.load(std::memory_order_acquire);
    std::vector<Name> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i) names.push_back(t.ordered[i]->fullName());
    return names;
}

}  // namespace Qim
