#include <Qim/Ptr.h>

#include "ObjectPool.h"

#include <new>

namespace Qim {

bool VFPtrInterface::enableThreadSafePointers = false;

std::atomic<long> PtrInterface::live_{0};

void* VFPtrInterface::operator new(std::size_t size) { return ObjectPool::allocate(size); }
void VFPtrInterface::operator delete(void* object, std::size_t size) noexcept { ObjectPool::deallocate(object, size); }
VFPtrInterface::~VFPtrInterface() = default;

void PtrInterface::referencesLeak() const noexcept { leaked_.store(true, std::memory_order_relaxed); }

void PtrInterface::onZeroReferences() const noexcept { delete this; }

void PtrInterface::qimMarkedForDeletionIs(bool marked) noexcept {
    markedForDeletion_.store(marked, std::memory_order_relaxed);
}

void PtrInterface::NotifieeConst::notificationActiveChange(bool active) {
    notificationActive_ = active;
    if (!active) {
        wasRegisteredWhenOff_ = isRegisteredNotifiee_;
        isRegisteredNotifieeIs(false);
    } else if (wasRegisteredWhenOff_) {
        isRegisteredNotifieeIs(true);
    }
}

void PtrInterface::NotifieeConst::isRegisteredNotifieeIs(bool registered) { isRegisteredNotifiee_ = registered; }


}  // namespace Qim
