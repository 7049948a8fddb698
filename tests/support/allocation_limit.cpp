// The replaceable global allocation functions, with the limit of
// AllocationLimit. Every form is replaced so each new meets its own delete.
#include "support/allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Every new in the program goes through Allocate, which refuses a single request larger than the
// limit; the total in use is not counted. An AllocationLimit sets the limit for its lifetime, and
// its end lifts it. Memory comes from malloc or posix_memalign, so every delete can be a plain
// free. The default is the largest size_t, which no request exceeds.
std::atomic<std::size_t> limit{static_cast<std::size_t>(-1)};
std::atomic<std::size_t> refused{0};

// Returns null both for a refusal and when memory runs out, but counts only the refusal. A request
// of exactly the limit passes.
void* Allocate(std::size_t size, std::size_t align)
{
    if (size > limit.load(std::memory_order_relaxed)) {
        refused.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    // malloc(0) may return null, which would look like a failure, while new must give a real
    // pointer for size zero.
    if (size == 0)
        size = 1;
    // malloc guarantees alignment only up to that of max_align_t; stricter requests need
    // posix_memalign.
    if (align <= alignof(std::max_align_t))
        return std::malloc(size);
    void* p = nullptr;
    return posix_memalign(&p, align, size) == 0 ? p : nullptr;
}

void* AllocateOrThrow(std::size_t size, std::size_t align)
{
    if (void* p = Allocate(size, align))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace zorvane::test {

AllocationLimit::AllocationLimit(std::size_t largestBytes)
{
    // The count is cleared before the limit applies, so it holds this limit's refusals only.
    refused.store(0);
    limit.store(largestBytes);
}

// Lifts the limit altogether instead of restoring an earlier one, so these objects must not be
// nested.
AllocationLimit::~AllocationLimit() { limit.store(static_cast<std::size_t>(-1)); }

std::size_t AllocationLimit::Refused() { return refused.load(); }

}  // namespace zorvane::test

constexpr std::size_t kPlain = alignof(std::max_align_t);

void* operator new(std::size_t n) { return AllocateOrThrow(n, kPlain); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n, kPlain); }
// The nothrow forms pass the null on; an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(n, static_cast<std::size_t>(a));
}

// free ignores null and needs neither size nor alignment, so those arguments go unused in the
// forms below.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
