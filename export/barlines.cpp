// STUB: to be written.
#include "export/export_state.h"

void WriteRepeatTexts(int, ExportStatistics*, const uint8_t*, int16_t) {}
void WriteBarline(ExportStatistics*, const uint8_t*, int16_t) {}
