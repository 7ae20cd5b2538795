// Counts the bytes the process holds on the heap, by standing in for the C library's
// allocation functions (every allocation of the program, the host, the plug-ins and the
// XML library passes through them). The peak can be reset before an operation, so that
// "peak minus live at the start" is the memory the operation needed beyond what was there.
#pragma once
#include <cstdint>

namespace zbench {

int64_t HeapLiveBytes();
int64_t HeapPeakBytes();
// The peak starts again from the bytes live now.
void HeapResetPeak();

// While one exists, allocations are not counted: the timed runs use it, so that the cost of
// counting (a size lookup on every free) is in neither the plug-ins' times nor the floors'.
// Whatever is allocated in its scope must be freed in it too, or the count drifts.
class UncountedHeap {
public:
    UncountedHeap();
    ~UncountedHeap();
    UncountedHeap(const UncountedHeap&) = delete;
    UncountedHeap& operator=(const UncountedHeap&) = delete;

private:
    bool wasCounting_;
};

}  // namespace zbench
