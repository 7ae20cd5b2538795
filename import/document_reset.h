// Emptying the host's document before a package is read into it: its staves, and the
// measures beyond the first.
#pragma once
#include <cstdint>
#include "host/host_services.h"

void ResetDocument(const SelectionRegion* region);
void DeleteLastMeasures(int16_t count);
void RemoveAllStaves(const SelectionRegion* region);
