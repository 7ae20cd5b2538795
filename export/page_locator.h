// Where each measure of the first exported staff stands in the host's layout.
#pragma once
#include <cstdint>
#include "export/export_state.h"

int16_t PageOf(PageSystemLocator* locator, int16_t measure);

int16_t SystemOf(PageSystemLocator* locator, int16_t measure);

void ResetPageSystemState();

// 1 when the measure was placed, 0 when the driver must leave the first staff's measure loop.
int16_t PlaceMeasure(ExportStatistics* stats, int16_t measure, const uint8_t* measureRecord);
