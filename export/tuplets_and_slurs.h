// The per-entry tuplet and slur steps, and the slur pairing before the region.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void StartTuplets(const uint8_t* entry, ExportStatistics* stats);

void ContinueTuplet(const uint8_t* entry);

void SlurStep(const uint8_t* entry);

// Slur marks are paired in turn from the staff's first measure: the marks before the region
// and those of entries the region leaves out open and close slurs that are not written, so
// that the marks inside the region pair as they do in the whole staff.
void PairSlursBeforeRegion(int16_t regionContext, int16_t slot, int16_t firstMeasure);

void SkipSlurMark();
