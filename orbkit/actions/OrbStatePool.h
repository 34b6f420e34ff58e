#pragma once
// Memory for running states. A repeat-forever, a sequence or a repeat starts fresh child states as it runs,
// so steady animations create and drop states every few frames; drawing them from per-size free lists keeps
// the manager's tick free of heap allocation once the lists are warm.
//
//   return MakeState<OrbMoveByState>(SharedAs<OrbMoveBy>(), target);   // inside StartAction
//
// The lists belong to the calling thread (the engine's main thread in practice). Sanitizer builds use the
// plain heap instead, so that a state used after its release is reported.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace OrbKit::Actions {

namespace detail {

void* AllocateStateMemory(std::size_t bytes);
void FreeStateMemory(void* block, std::size_t bytes) noexcept;
// Whether states come from the free lists (false in sanitizer builds).
bool StatePoolEnabled();
// Blocks the calling thread took from the pool and has not released (0 in sanitizer builds). When it
// drops to 0 the thread's lists are dropped and new blocks are carved from its first chunk again, side by
// side in the order they are asked for (unless blocks ever crossed threads).
std::size_t StateBlocksInUse();

template <typename T>
struct StateAllocator {
    using value_type = T;
    StateAllocator() = default;
    template <typename U>
    StateAllocator(const StateAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateStateMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeStateMemory(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const StateAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace detail

template <typename State, typename... Args>
std::shared_ptr<State> MakeState(Args&&... args) {
    return std::allocate_shared<State>(detail::StateAllocator<State>{}, std::forward<Args>(args)...);
}

}  // namespace OrbKit::Actions
