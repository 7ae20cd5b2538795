// The host's 20-byte region record: two points of list word, staff slot, measure and
// position. Packed so that its layout is exactly the host's.
#pragma once
#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)
typedef struct SelectionRegion {
    int16_t regionContext;  // +0  list word of the start point
    int16_t startSlot;      // +2
    int16_t startMeasure;   // +4
    int32_t startPosition;  // +6  host duration units, 1024 per quarter
    int16_t endContext;     // +10 list word of the end point
    int16_t endSlot;        // +12 inclusive
    int16_t endMeasure;     // +14 inclusive
    int32_t endPosition;    // +16
} SelectionRegion;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(SelectionRegion) == 20, "SelectionRegion is 20 bytes");
static_assert(offsetof(SelectionRegion, startSlot) == 2, "startSlot at +2");
static_assert(offsetof(SelectionRegion, startMeasure) == 4, "startMeasure at +4");
static_assert(offsetof(SelectionRegion, startPosition) == 6, "startPosition at +6");
static_assert(offsetof(SelectionRegion, endContext) == 10, "endContext at +10");
static_assert(offsetof(SelectionRegion, endSlot) == 12, "endSlot at +12");
static_assert(offsetof(SelectionRegion, endMeasure) == 14, "endMeasure at +14");
static_assert(offsetof(SelectionRegion, endPosition) == 16, "endPosition at +16");
#endif

// The position that means "to the end of the measure".
#define REGION_POSITION_END 0x7FFFFFFF
