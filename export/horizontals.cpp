// STUB: to be written.
#include "export/export_state.h"

void AppendHorizontal(HorizontalRecord*) {}
void TieBookkeeping(int32_t, int32_t, int32_t, int32_t, int32_t, bool, uint32_t) {}
void StartTuplets(const uint8_t*, ExportStatistics*) {}
void ContinueTuplet(const uint8_t*) {}
void SlurStep(const uint8_t*) {}
void WriteHorizontals(ExportStatistics*) {}
void ClearHorizontals() {}
void CountSmartShapes(SmartShapeTracker*, ExportStatistics*, int16_t) {}
