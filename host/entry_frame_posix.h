// The entry frame of the stand-in host on Linux: the entry array and the count, in a struct
// of its own, since a 64-bit pointer does not fit the host's 32-bit field. The host keeps
// more after these two fields; plug-ins only read and write these.
#pragma once
#include <stdint.h>

typedef struct HostEntryFrame {
    uint8_t* entries;
    int16_t count;
} HostEntryFrame;
