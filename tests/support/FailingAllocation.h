// One-shot allocation failure on the calling thread: set
// tb::failNextAllocation to make the thread's next operator new throw
// std::bad_alloc (it is reset as the failure is raised). The header
// replaces the global operator new and delete: include it in one source
// file of a test program only. It also keeps the largest size asked for
// (tb::largestAllocation) and counts the blocks allocated and not yet freed
// (tb::liveAllocations; a block freed on another thread than the one that
// allocated it counts on the freeing thread).
#pragma once

#include <cstdlib>
#include <new>

namespace tb {
inline thread_local int failNextAllocation = 0;
// The largest size operator new was asked for on the calling thread since
// the test last set it (to 0): shows whether a text was copied whole.
inline thread_local std::size_t largestAllocation = 0;
inline thread_local long long liveAllocations = 0;
inline void countFreed(void* p) noexcept
{
    if (p != nullptr) --liveAllocations;
}
}

void* operator new(std::size_t n)
{
    if (tb::failNextAllocation) {
        tb::failNextAllocation = 0;
        throw std::bad_alloc();
    }
    if (n > tb::largestAllocation) tb::largestAllocation = n;
    if (void* p = std::malloc(n ? n : 1)) {
        ++tb::liveAllocations;
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    tb::countFreed(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
// The other forms as the standard library defines them over the two above;
// replaced as well, so that no form is left to a sanitizer's own allocator
// while its memory is freed here (or the other way round).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
