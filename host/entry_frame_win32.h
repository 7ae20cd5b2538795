// The entry frame as the host lays it out on 32-bit Windows: the pointer to the entry array
// at +14 and the number of entries at +18. The bytes before them, and whatever follows, are
// the host's own; plug-ins only read and write these two fields.
#pragma once
#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)
typedef struct HostEntryFrame {
    uint8_t hostFields[14];
    uint8_t* entries;  // +14
    int16_t count;     // +18
} HostEntryFrame;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(void*) == 4, "the frame's entry pointer is 32-bit");
static_assert(offsetof(HostEntryFrame, entries) == 14, "entry array pointer at +14");
static_assert(offsetof(HostEntryFrame, count) == 18, "entry count at +18");
#endif
