#pragma once

#include <cstddef>

// Counts heap allocations (operator new, malloc, calloc, realloc) made on threads that have
// marked themselves as audio threads. Not available in sanitizer builds, whose runtime owns
// the allocator.
namespace AllocationCounter
{
bool isAvailable();

// Marks the calling thread for as long as the object lives.
struct ScopedAudioThread
{
    ScopedAudioThread();
    ~ScopedAudioThread();
};

std::size_t count();
void reset();
} // namespace AllocationCounter
