#pragma once
// Replaces the global allocator with one that counts, for tests that show a steady frame allocates
// nothing (counts are exact and deterministic, unlike timings). Include it in exactly one source file of
// a test program: it defines the replacement operators.
//
//   size_t before = test::AllocationCount();
//   Step(60);
//   EXPECT_EQ(test::AllocationCount() - before, 0u);
#include <cstddef>
#include <cstdlib>
#include <new>

namespace test {
inline size_t g_allocationCount = 0;
inline size_t AllocationCount() {
    return g_allocationCount;
}
}  // namespace test

// The replacement pairs malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++test::g_allocationCount;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
