// Counting the host's smart shapes per measure.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void CountSmartShapes(SmartShapeTracker* tracker, ExportStatistics* stats, int16_t measure);
