/*
 * Counts references to shared objects and deletes an object when its last reference goes, and
 * keeps the on/off state of notifiees. One global flag chooses between atomic and plain counting
 * for every object, and a separate counter tracks how many objects exist.
 */
#include <Qim/Ptr.h>

#include <new>

namespace Qim {

// With the flag off, a count is changed by a separate load and store, so two threads sharing an
// object could lose an update.
bool VFPtrInterface::enableThreadSafePointers = false;

namespace {
std::atomic<long> live{0};
}

void* VFPtrInterface::operator new(std::size_t size) { return ::operator new(size); }
void VFPtrInterface::operator delete(void* object, std::size_t) noexcept { ::operator delete(object); }
VFPtrInterface::~VFPtrInterface() = default;

PtrInterface::PtrInterface() noexcept { live.fetch_add(1, std::memory_order_relaxed); }
// A copy is a new live object; the reference count of the source is not taken over.
PtrInterface::PtrInterface(const PtrInterface&) noexcept : VFPtrInterface() {
    live.fetch_add(1, std::memory_order_relaxed);
}
PtrInterface::~PtrInterface() { live.fetch_sub(1, std::memory_order_relaxed); }

long PtrInterface::liveObjects() noexcept { return live.load(std::memory_order_relaxed); }

void PtrInterface::referencesInc() const noexcept {
    if (VFPtrInterface::enableThreadSafePointers) {
        refs_.fetch_add(1, std::memory_order_relaxed);
    } else {
        refs_.store(refs_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
}

void PtrInterface::referencesDec() const noexcept {
    unsigned left;
    if (VFPtrInterface::enableThreadSafePointers) {
        // fetch_sub gives the old count, hence the minus 1. The acquire-release order lets the
        // deleting thread see what other threads wrote before dropping their references.
        left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    } else {
        left = refs_.load(std::memory_order_relaxed) - 1;
        refs_.store(left, std::memory_order_relaxed);
    }
    // A leaked object stays alive even at zero references.
    if (left == 0 && !leaked_.load(std::memory_order_relaxed)) onZeroReferences();
}

void PtrInterface::referencesLeak() const noexcept { leaked_.store(true, std::memory_order_relaxed); }

// Requires an object made with new.
void PtrInterface::onZeroReferences() const noexcept { delete this; }

void PtrInterface::qimMarkedForDeletionIs(bool marked) noexcept {
    markedForDeletion_.store(marked, std::memory_order_relaxed);
}

void PtrInterface::NotifieeConst::hasNotificationActiveIs(bool active) {
    if (active == notificationActive_) return;
    notificationActive_ = active;
    if (!active) {
        // Must be saved before the next call clears it; switching on again registers only a
        // notifiee that was registered before.
        wasRegisteredWhenOff_ = isRegisteredNotifiee_;
        isRegisteredNotifieeIs(false);
    } else if (wasRegisteredWhenOff_) {
        isRegisteredNotifieeIs(true);
    }
}

void PtrInterface::NotifieeConst::isRegisteredNotifieeIs(bool registered) { isRegisteredNotifiee_ = registered; }

PtrInterface::NotifieeConst::~NotifieeConst() = default;
PtrInterface::Notifiee::~Notifiee() = default;

}  // namespace Qim
