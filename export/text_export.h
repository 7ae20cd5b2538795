// Chord symbols, and the lyrics, measure texts and page texts that are counted but not written.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void WriteChordSymbols(HostContext context, ExportStatistics* stats, const uint8_t* entry);

void CountLyrics(ExportStatistics* stats, const uint8_t* entry);

void CountMeasureTexts(ExportStatistics* stats, int16_t measure, int16_t staffId,
                       const uint8_t* measureRecord);

void CountPageTexts(ExportStatistics* stats, int16_t page);
