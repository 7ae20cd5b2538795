/*
 * Wraps one host query and keeps no state between calls.
 */
#include "import/document_region.h"

#include <cstring>

// Zeroed first, so any field the host leaves unwritten reads 0.
SelectionRegion DocumentRegion() {
    SelectionRegion region;
    std::memset(&region, 0, sizeof region);
    HostGetDocumentRegion(nullptr, nullptr, &region, HOST_INTERFACE_VERSION);
    return region;
}
