#include "engine/core/ObjectHandle.h"

#include "engine/core/Delegate.h"

namespace engine {

ObjectHandle* ObjectHandle::Null() {
    // Never freed: its count starts high so that no release reaches zero.
    static ObjectHandle null{nullptr, 1u << 30};
    return &null;
}

namespace detail {
uint64_t NextDelegateId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace detail

}  // namespace engine
