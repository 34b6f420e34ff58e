#include "engine/core/ObjectHandle.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace engine {

ObjectHandle* ObjectHandle::Null() {
    // Never freed: its count starts high so that no release reaches zero.
    static ObjectHandle null{nullptr, 1u << 30};
    return &null;
}

ObjectHandle* ObjectHandle::Make(Object* object) {
    return new (detail::AllocateObjectBytes(sizeof(ObjectHandle))) ObjectHandle{object, 0};
}

void ObjectHandle::ReleaseLast(ObjectHandle* h) {
    if (h == Null()) return;
    if (h->object) h->object->handle_ = nullptr;
    detail::FreeObjectBytes(h, sizeof(ObjectHandle));
}

namespace detail {
uint64_t NextDelegateId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace detail

}  // namespace engine
