// Replacement malloc family that counts calls and hands them to glibc's own allocator. The
// executable's definitions take the place of libc's for every library it loads (Box2D's
// b2Alloc and libstdc++'s operator new included).
#include "MallocCounter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;
}

namespace {
std::atomic<long long> g_mallocs{0};
}  // namespace

long long MallocCount() { return g_mallocs.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
}
