// STUB: to be written.
#include "export/export_state.h"

void LookUpClef(int16_t, int16_t) {}
void WriteClef(int16_t) {}
void WriteKeySignature(int16_t, int16_t) {}
void WriteTimeSignature(int16_t, int16_t) {}
void WriteMeasureHeader(ExportStatistics*, int16_t, int16_t, const uint8_t*, bool) {}
void TrackClefChange(ClefTracker*, ExportStatistics*, int16_t, int16_t, const uint8_t*) {}
