/*
 * Replaces the C allocation functions and the global operator new and delete of the whole program,
 * so that heap requests from marked threads can be counted. The allocating replacements report to
 * noteAllocation, directly or through one another, and then hand the request to glibc.
 * noteAllocation looks at a per-thread flag, which ScopedAudioThread sets and clears, and adds to
 * one process-wide total only while that flag is set. count and reset work on this total from
 * whichever thread calls them.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define K530_COUNT_ALLOCATIONS 0
#else
#define K530_COUNT_ALLOCATIONS 1
#endif

namespace
{
// A flag and not a depth, so a thread holds one ScopedAudioThread at a time.
thread_local bool isMarked = false;
std::atomic<std::size_t> allocations { 0 };

} // namespace

namespace AllocationCounter
{
bool isAvailable()
{
    // With 0 the replacements are compiled out and the total stays at 0, so ask this before taking
    // a zero as proof.
    return K530_COUNT_ALLOCATIONS != 0;
}
ScopedAudioThread::ScopedAudioThread()
{
    isMarked = true;
}
ScopedAudioThread::~ScopedAudioThread()
{
    isMarked = false;
}
std::size_t count()
{
    return allocations.load();
}
void reset()
{
    allocations.store (0);
}
} // namespace AllocationCounter

#if K530_COUNT_ALLOCATIONS

namespace
{
// Raises small alignments to pointer size: with 8-byte pointers, 4 becomes 8 and 64 stays 64.
std::size_t alignmentFor (std::align_val_t alignment)
{
    return static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*)
                                                                 : static_cast<std::size_t> (alignment);
}

// A place for a debugger's breakpoint: every counted allocation passes here.
[[gnu::noinline]] void allocationOnAudioThread()
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    asm volatile("");
}

void noteAllocation()
{
    // Nothing on this path may allocate, or the replaced malloc would call back into it without
    // end.
    if (isMarked)
        allocationOnAudioThread();
}
} // namespace

// glibc's own entry points, so that the replacements below can pass every call on.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* pointer, std::size_t size)
{
    // Counts once per call, even when the block can grow in place.
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* operator new (std::size_t size)
{
    noteAllocation();
    // Goes straight to glibc, since the malloc above would count the request a second time. Zero
    // becomes 1 because operator new must not return null, which malloc (0) may.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = alignmentFor (alignment);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) /
    // 64 * 64 = 128.
    if (auto* p = std::aligned_alloc (align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return operator new (size, alignment);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    // free also releases memory from aligned_alloc, so this needs no special path.
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

#endif
