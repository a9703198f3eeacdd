// SPDX-License-Identifier: MIT
// Reference counting: the base of every framework object, and Qim::Ptr.
//
// An object starts with no reference; the first Qim::Ptr to it takes one.
// The last referencesDec() destroys it through its virtual destructor and
// the framework's sized operator delete.  referencesLeak() pins an object
// for the life of the process (type objects).  The counts are plain unless
// VFPtrInterface::enableThreadSafePointers is set, then atomic
// read-modify-writes.  The live-object count is exact either way: each
// thread keeps its own, summed when it is read.
//
// PtrInterface::NotifieeConst and PtrInterface::Notifiee are the bases of
// objects that take notifications (the generic wrappers).  A notifiee
// starts with notifications active, registered, and with no notifier.
#pragma once

#include <Qim/Export.h>

#include <atomic>
#include <cstddef>
#include <utility>

namespace Qim {

class GenericIf;

namespace ObjectPool {
// Lists the thread's live-object count, before its lists take blocks and
// wrappers (libqim's own).
QIM_HIDDEN void liveCountListed() noexcept;
}  // namespace ObjectPool

class QIM_API VFPtrInterface {
public:
    // Set before framework objects are shared between threads: their
    // reference counts are then atomic read-modify-writes.  (String8
    // buffers are always counted atomically: the registry hands its names
    // to any thread.)
    static bool enableThreadSafePointers;

    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    virtual ~VFPtrInterface();

protected:
    VFPtrInterface() noexcept = default;
    VFPtrInterface(const VFPtrInterface&) noexcept = default;
    VFPtrInterface& operator=(const VFPtrInterface&) noexcept = default;
};

class QIM_API PtrInterface : public VFPtrInterface {
public:
    class NotifieeConst;
    class Notifiee;

    void referencesInc() const noexcept { countBy(refs_, 1u); }
    // The last release destroys the object (unless it was leaked).
    void referencesDec() const noexcept {
        if (countBy(refs_, ~0u) == 0 && !leaked_.load(std::memory_order_relaxed)) [[likely]]
            onZeroReferences();
    }
    void referencesLeak() const noexcept;
    unsigned references() const noexcept { return refs_.load(std::memory_order_relaxed); }
    bool leaked() const noexcept { return leaked_.load(std::memory_order_relaxed); }

    // Objects constructed and not yet destroyed, process-wide (for tests):
    // exact while no other thread makes or destroys one.  A released
    // wrapper kept for reuse (Qim/GenericIf.h) counts as destroyed until it
    // is made again.
    static long liveObjects() noexcept;

    // Marked for deletion by a sweep of zombie reactors; only recorded.
    void qimMarkedForDeletionIs(bool marked) noexcept;
    bool qimMarkedForDeletion() const noexcept { return markedForDeletion_.load(std::memory_order_relaxed); }

    ~PtrInterface() override { liveBy(-1); }

protected:
    PtrInterface() noexcept { liveBy(1); }
    // A copy starts unreferenced.
    PtrInterface(const PtrInterface&) noexcept : VFPtrInterface() { liveBy(1); }
    PtrInterface& operator=(const PtrInterface&) noexcept { return *this; }

    // Called by the last referencesDec(); the default destroys the object.
    virtual void onZeroReferences() const noexcept;

    // For a factory: the new object's first reference, the one the Ptr made
    // by Ptr<T>::adopt holds, without reading the count back.
    void referencesFirstIs() const noexcept { refs_.store(1, std::memory_order_relaxed); }

private:
    friend class GenericIf;  // keeps released wrappers for reuse
    friend void ObjectPool::liveCountListed() noexcept;

    // Counts follow the thread-safe switch: plain while objects stay on one
    // thread, atomic read-modify-writes once they may be shared.  Inline, as
    // every Ptr copy and every wrapper goes through them.
    template <class N>
    [[gnu::always_inline]] static N countBy(std::atomic<N>& count, N delta) noexcept {
        if (VFPtrInterface::enableThreadSafePointers) [[unlikely]]
            return count.fetch_add(delta, std::memory_order_acq_rel) + delta;
        const N now = count.load(std::memory_order_relaxed) + delta;
        count.store(now, std::memory_order_relaxed);
        return now;
    }

    // The objects a thread made less those it destroyed.  Only its own
    // thread writes `count`, with a plain load and store, so that making
    // and releasing a wrapper takes no read-modify-write; liveObjects()
    // reads every thread's.  `listed` is set once the count is among those
    // read and cleared when the thread ends and hands it over; before and
    // after that, liveElsewhere counts.
    struct LiveCount {
        std::atomic<long> count;
        bool listed;
    };
    [[gnu::always_inline]] static void liveBy(long delta) noexcept {
        LiveCount& here = liveHere_;
        if (here.listed) [[likely]]
            here.count.store(here.count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
        else
            liveElsewhere(delta);
    }
    static void liveElsewhere(long delta) noexcept;
    // libqim is loaded with the program or before its users, so its thread
    // data is in the static TLS block: one thread-pointer offset away.
    static constinit thread_local LiveCount liveHere_ __attribute__((tls_model("initial-exec")));

    mutable std::atomic<unsigned> refs_{0};
    mutable std::atomic<bool> leaked_{false};
    std::atomic<bool> markedForDeletion_{false};
};

// Holds one reference to a framework object (or nothing).
template <class T>
class Ptr {
public:
    constexpr Ptr() noexcept = default;
    constexpr Ptr(std::nullptr_t) noexcept {}
    Ptr(T* p) noexcept : p_(p) { if (p_ != nullptr) p_->referencesInc(); }
    Ptr(const Ptr& o) noexcept : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) noexcept : Ptr(o.ptr()) {}
    template <class U>
    Ptr(Ptr<U>&& o) noexcept : p_(o.release()) {}
    ~Ptr() { if (p_ != nullptr) p_->referencesDec(); }

    Ptr& operator=(Ptr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* ptr() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Gives up the reference without releasing it.
    T* release() noexcept { return std::exchange(p_, nullptr); }
    // Takes over a reference already counted (see referencesFirstIs).
    static Ptr adopt(T* p) noexcept {
        Ptr made;
        made.p_ = p;
        return made;
    }

    friend bool operator==(const Ptr& a, const Ptr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ptr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

class QIM_API PtrInterface::NotifieeConst : public PtrInterface {
public:
    // An unchanged value does nothing.  Switching off remembers whether the
    // notifiee was registered and unregisters it; switching on registers it
    // again if it was registered when switched off.
    virtual void hasNotificationActiveIs(bool active) {
        if (active != notificationActive_) notificationActiveChange(active);
    }
    bool notificationActive() const noexcept { return notificationActive_; }

    virtual void isRegisteredNotifieeIs(bool registered);
    bool isRegisteredNotifiee() const noexcept { return isRegisteredNotifiee_; }

    // The object notifications come from; none unless set.  The notifiee
    // holds a reference to it, released on destruction.
    const PtrInterface* notifier() const noexcept { return notifier_.ptr(); }
    void notifierIs(const PtrInterface* notifier) noexcept { notifier_ = notifier; }

    ~NotifieeConst() override = default;

protected:
    NotifieeConst() noexcept = default;

private:
    friend class GenericIf;  // keeps released wrappers for reuse

    void notificationActiveChange(bool active);

    Ptr<const PtrInterface> notifier_;
    bool notificationActive_ = true;
    bool isRegisteredNotifiee_ = true;
    bool wasRegisteredWhenOff_ = false;
};

class QIM_API PtrInterface::Notifiee : public PtrInterface::NotifieeConst {
public:
    // Out of line: its vtable and type information are libqim's, whichever
    // compiler built it.
    ~Notifiee() override;

protected:
    Notifiee() noexcept = default;
};

}  // namespace Qim
