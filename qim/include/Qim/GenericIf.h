// SPDX-License-Identifier: MIT
// Qim::GenericIf: the reference-counted wrapper through which generic tools
// reach one value of any type (its type, text, attributes, address, copy).
//
// A wrapper keeps the const flag it was made with; it is a notifiee (see
// Qim/Ptr.h) and starts with notifications active and registered.  Type
// classes make wrappers through their QimType::genericIf factories; each
// factory hands out a Qim::Ptr holding the only reference.
//
// GenericIf::List is the framework's value type "ordered list of wrappers"
// (method arguments, constructor arguments); GenericIf::List_ wraps one.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/ObjectPool.h>
#include <Qim/Ptr.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>

namespace Qim {

class QimType;

class QIM_API GenericIf : public PtrInterface::Notifiee {
public:
    // One generic operation: which attribute, and what to do with it.
    struct AttributeOp {
        using OpId = S32;
        static constexpr OpId readOp = 0;  // read, or call a method
        static constexpr OpId equalOp = 100;  // with attribute id 0: equality test
        static constexpr OpId writeOp = 128;

        AttributeId attrId;
        OpId opId;

        // Operations above 127 modify the value.
        constexpr bool modifying() const noexcept { return opId > 127; }
    };

    class List;
    class List_;

    bool isConst() const noexcept { return isConst_; }

    // A wrapper is made and released on every generic access: its storage
    // comes from the thread's free lists without a call (Qim/ObjectPool.h).
    static void* operator new(std::size_t size) { return ObjectPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectPool::deallocate(block, size); }

    // The type object of the held value.
    virtual const QimType* type() const = 0;
    // The address of the held value if `type` is the wrapper's own type
    // object; otherwise raises TypeException with the wrapper type's short
    // name.
    virtual void* voidPtrIs(const Ptr<const QimType>& type) const = 0;
    // The id of the attribute `name`.  The base raises UnknownAttrException
    // with the name.
    virtual AttributeId attributeId(String8 name) const;
    // Performs `op`.  The base raises UnknownAttrException with the
    // attribute id in decimal.
    virtual Ptr<GenericIf> attributeOp(const AttributeOp& op, const Ptr<const GenericIf>& arg,
                                       const Ptr<GenericIf>& newValue);
    // The held value's text.
    virtual String8 strRep() const = 0;
    // Marks the wrapper for deletion (or unmarks it) when the value differs
    // from its current mark.
    virtual void qimDoZombieReactors(bool marked);
    // A new wrapper holding a copy of the held value, with the same const flag.
    virtual Ptr<GenericIf> clone() = 0;
    Ptr<const GenericIf> clone() const { return const_cast<GenericIf*>(this)->clone(); }

    // Raise the generic-access errors (classes and texts in Qim/Exception.h).
    [[noreturn]] static void throwTypeException(const String8& name);
    [[noreturn]] static void throwConstException(const String8& name);
    [[noreturn]] static void throwUnknownArgException(const String8& name);
    [[noreturn]] static void throwUnknownAttrException(const String8& name);
    [[noreturn]] static void throwBadIndexAttrException(const String8& name);
    [[noreturn]] static void throwOpNotSupportedException(const String8& name, AttributeOp::OpId op, bool flag);

    ~GenericIf() override = default;

protected:
    explicit GenericIf(bool isConst) noexcept : isConst_(isConst) {}

    // The factory and the last release of a final wrapper class W holding
    // one value of type V (W(value, isConst), W::valIs(value)), written once
    // for every such class.  When V needs no destructor, the release keeps
    // the wrapper on the releasing thread and the factory makes the next
    // one of it: no allocation, no destructors, no constructors.  The
    // wrapper released last is kept, whatever its class.  A wrapper made
    // again is as a new one: one reference, notifications on and
    // registered, not marked for deletion; one with a notifier is not kept.
    // One wrapper a size class up to 64 bytes and thread; none under a
    // sanitizer, none before the thread's clean-up is registered or once it
    // runs (a list's room is 0 then), which destroys a kept one.  Nothing
    // on the paths of a kept wrapper calls out, so that they need no frame.
    template <class W, class V>
    static Ptr<W> wrapperMade(const V& value, bool isConst) {
        if constexpr (std::is_trivially_destructible_v<V>) {
            if (W* wrapper = reusedWrapper<W>(isConst)) {
                wrapper->valIs(value);
                return Ptr<W>::adopt(wrapper);
            }
        }
        return wrapperNew<W>(value, isConst);
    }
    template <class W, class V>
    static void wrapperReleased(const W* wrapper) noexcept {
        if constexpr (std::is_trivially_destructible_v<V>) {
            if (keptForReuse(wrapper)) return;
        }
        wrapperDeleted(wrapper);
    }

    // A released wrapper of class W kept on this thread, made again as a
    // new one, or null.  `cls` is W's type information as the library that
    // releases W's wrappers sees it (W's own, unless W is another library's
    // class).
    template <class W>
    static W* reusedWrapper(bool isConst, const std::type_info& cls = typeid(W)) noexcept {
#ifndef QIM_POOL_OFF
        constexpr std::size_t c = ObjectPool::classOf(sizeof(W));
        if constexpr (c < ObjectPool::keptClasses) {
            ObjectPool::Cache& cache = ObjectPool::cache;
            if (cache.keptClass[c] != &cls) [[unlikely]]
                return nullptr;
            ObjectPool::keptClassIs(c, nullptr);
            W* const wrapper = static_cast<W*>(cache.kept[c]);
            GenericIf& w = *wrapper;
            w.refs_.store(1, std::memory_order_relaxed);
            w.markedForDeletion_.store(false, std::memory_order_relaxed);
            w.notificationActive_ = true;
            w.isRegisteredNotifiee_ = true;
            w.wasRegisteredWhenOff_ = false;
            w.isConst_ = isConst;
            return wrapper;
        }
#endif
        static_cast<void>(isConst);
        static_cast<void>(cls);
        return nullptr;
    }

private:
    template <class W, class V>
    [[gnu::noinline]] static Ptr<W> wrapperNew(const V& value, bool isConst) {
        W* wrapper = new W(value, isConst);  // notifications on, as every wrapper starts
        wrapper->referencesFirstIs();
        return Ptr<W>::adopt(wrapper);
    }
    template <class W>
    [[gnu::noinline]] static void wrapperDeleted(const W* wrapper) noexcept {
        delete wrapper;
    }

    // Keeps `wrapper`, released, instead of its destruction; false if it
    // is not kept.
    template <class W>
    static bool keptForReuse(const W* wrapper) noexcept {
#ifndef QIM_POOL_OFF
        constexpr std::size_t c = ObjectPool::classOf(sizeof(W));
        if constexpr (c < ObjectPool::keptClasses) {
            ObjectPool::Cache& cache = ObjectPool::cache;
            if (cache.room[c] == 0 || wrapper->notifier() != nullptr) [[unlikely]]
                return false;
            if (cache.keptClass[c] != nullptr) [[unlikely]]
                return keptInstead(const_cast<W*>(wrapper), c, typeid(W));
            cache.kept[c] = const_cast<W*>(wrapper);
            ObjectPool::keptClassIs(c, &typeid(W));
            return true;
        }
#endif
        static_cast<void>(wrapper);
        return false;
    }

    // The last one released is kept: the one kept before goes.
    [[gnu::noinline]] static bool keptInstead(GenericIf* wrapper, std::size_t c, const std::type_info& cls) noexcept {
        ObjectPool::Cache& cache = ObjectPool::cache;
        GenericIf* const former = cache.kept[c];
        cache.kept[c] = wrapper;
        ObjectPool::keptClassIs(c, &cls);
        delete former;
        return true;
    }

    bool isConst_;
};

// An ordered list of wrappers; null elements are allowed.  Copies share
// the elements (the wrappers), not the list.
class QIM_API GenericIf::List {
public:
    using Element = Ptr<GenericIf>;

    List() = default;
    List(std::initializer_list<Element> elements) : elements_(elements) {}

    // The framework's type object of lists (short name "List").
    static QimType* _fwkType();

    std::size_t size() const noexcept { return elements_.size(); }
    bool empty() const noexcept { return elements_.empty(); }
    const Element& operator[](std::size_t i) const noexcept { return elements_[i]; }
    const Element& front() const noexcept { return elements_.front(); }
    auto begin() const noexcept { return elements_.begin(); }
    auto end() const noexcept { return elements_.end(); }

    void pushBack(Element element) { elements_.push_back(static_cast<Element&&>(element)); }
    // Takes the first element off the list (the list must not be empty).
    Element popFront();

private:
    std::deque<Element> elements_;
};

// The wrapper of a List.  voidPtrIs(List::_fwkType()) gives the held list.
class QIM_API GenericIf::List_ : public GenericIf {
public:
    // A new wrapper holding a copy of `list`, notifications switched on.
    static Ptr<List_> List_Is(const List& list, bool isConst = false);

    const List& list() const noexcept { return list_; }

    const QimType* type() const override;
    void* voidPtrIs(const Ptr<const QimType>& type) const override;
    // "[" then the elements' texts separated by ", " (a null element is
    // "null"), then "]".
    String8 strRep() const override;
    Ptr<GenericIf> clone() override;
    using GenericIf::clone;
    ~List_() override;

protected:
    List_(const List& list, bool isConst) : GenericIf(isConst), list_(list) {}

private:
    List list_;
};

}  // namespace Qim
