// Repeat marks, repeat texts and the closing barline of a measure.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void WriteRepeatTexts(int pass, ExportStatistics* stats, const uint8_t* measureRecord,
                      int16_t measure);

void WriteBarline(ExportStatistics* stats, const uint8_t* measureRecord, int16_t measure);
