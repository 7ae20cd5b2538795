// STUB: to be written.
#include "export/export_state.h"

void WriteChordSymbols(HostContext, ExportStatistics*, const uint8_t*) {}
void CountLyrics(ExportStatistics*, const uint8_t*) {}
void CountMeasureTexts(ExportStatistics*, int16_t, int16_t, const uint8_t*) {}
void CountPageTexts(ExportStatistics*, int16_t) {}
