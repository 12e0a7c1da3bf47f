#pragma once

// Counts the heap allocations (operator new, malloc, calloc, realloc) that the current thread
// makes while an instance lives. Other threads are never counted. The counting hooks are
// defined once for each test program that compiles this file, in AllocationCounter.cpp.
namespace k530test
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    long getCount() const { return count; }

private:
    long count = 0;
    long* previous = nullptr;
};
} // namespace k530test
