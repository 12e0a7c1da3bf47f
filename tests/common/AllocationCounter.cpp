#include "AllocationCounter.h"

#include <cstddef>

namespace
{
thread_local long* activeCount = nullptr;

void noteAllocation() noexcept
{
    if (activeCount != nullptr)
        ++*activeCount;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)

// AddressSanitizer owns malloc; it reports every allocation through its hooks instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*,
                                                                              std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, std::size_t)
{
    noteAllocation();
}
void onRelease (const volatile void*) {}

const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
} // namespace

#else

// glibc's own entry points, to which the counting versions below forward. operator new reaches
// malloc, so it is counted too.
extern "C" void* __libc_malloc (std::size_t size);
extern "C" void* __libc_calloc (std::size_t count, std::size_t size);
extern "C" void* __libc_realloc (void* pointer, std::size_t size);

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
    noteAllocation();
    return __libc_realloc (pointer, size);
}

#endif

namespace k530test
{
ScopedAllocationCounter::ScopedAllocationCounter()
    : previous (activeCount)
{
    activeCount = &count;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    activeCount = previous;
}
} // namespace k530test
