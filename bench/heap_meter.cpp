/*
 * Replaces malloc and its relatives with versions that call the C library's own entry points and
 * keep a running total and its highest value. Gained adds a block after it is allocated, Losing
 * takes it off before it is freed, and neither counts while an UncountedHeap exists. Sizes come
 * from malloc_usable_size, so they can be larger than what was requested.
 */
#include "bench/heap_meter.h"

#include <errno.h>
#include <malloc.h>
#include <stddef.h>

// The C library's own allocators, which these stand-ins forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

// The benchmark is single-threaded: plain counters suffice.
int64_t gLive = 0;
int64_t gPeak = 0;
bool gCounting = true;

void Gained(void* pointer) {
    if (pointer == nullptr || !gCounting) return;
    gLive += (int64_t)malloc_usable_size(pointer);
    if (gLive > gPeak) gPeak = gLive;
}

void Losing(void* pointer) {
    if (pointer != nullptr && gCounting) gLive -= (int64_t)malloc_usable_size(pointer);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    Gained(p);
    return p;
}

void free(void* pointer) {
    // Must come first: the size cannot be read once the block is freed.
    Losing(pointer);
    __libc_free(pointer);
}

void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    Gained(p);
    return p;
}

void* realloc(void* pointer, size_t size) {
    // Read now, because the old pointer may be invalid after the call.
    int64_t before = pointer != nullptr && gCounting ? (int64_t)malloc_usable_size(pointer) : 0;
    void* p = __libc_realloc(pointer, size);
    if (p != nullptr) {
        // Taking the old size off first keeps the peak from counting both blocks. A failed call
        // with a nonzero size changes nothing, as the old block still exists.
        gLive -= before;
        Gained(p);
    } else if (size == 0) {
        gLive -= before;  // realloc to nothing freed the block
    }
    return p;
}

void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    Gained(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

namespace zbench {

int64_t HeapLiveBytes() { return gLive; }
int64_t HeapPeakBytes() { return gPeak; }
void HeapResetPeak() { gPeak = gLive; }

// Keeps the earlier state, so the end of a nested scope does not turn counting back on too soon.
UncountedHeap::UncountedHeap() : wasCounting_(gCounting) { gCounting = false; }
UncountedHeap::~UncountedHeap() { gCounting = wasCounting_; }

}  // namespace zbench
