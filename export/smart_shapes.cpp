// Counting the host's smart shapes per measure of the first exported staff. A shape that
// runs over several measures appears in each of them; the tracker keeps the previous
// measure's shapes so that such a shape is counted once, where it first appears.
#include "export/smart_shapes.h"
#include "export/export_state.h"
#include "export/export_output.h"
#include "host/le_access.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

bool TrackerHolds(const SmartShapeTracker* tracker, uint16_t shape) {
    int count = tracker->count;
    if (count > kSmartShapeTrackMax) count = kSmartShapeTrackMax;
    for (int i = 0; i < count; ++i)
        if (tracker->shapes[i] == shape) return true;
    return false;
}

}  // namespace

void CountSmartShapes(SmartShapeTracker* tracker, ExportStatistics* stats, int16_t measure) {
    uint16_t shapes[kSmartShapeTrackMax];
    int count = 0;
    uint16_t key[2] = {(uint16_t)measure, 0};
    uint8_t record[SMART_SHAPE_MEASURE_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_SMART_SHAPE_MEASURE, key, 1, incident, record, sizeof record);
         ++incident) {
        uint16_t shape = LeGetU16(record, SMART_SHAPE_MEASURE_OFF_SHAPE);
        uint16_t center = LeGetU16(record, SMART_SHAPE_MEASURE_OFF_CENTER);

        shapes[count++] = shape;
        if (center != 0)
            LogPrintf("More Smart shape %d in this measure, center %d \n", shape, center);
        bool isNew = !TrackerHolds(tracker, shape);
        if (isNew) {
            CountFound(stats, kRowSmartShapes);
            LogPrintf("Smart shape NEW %d in this measure, center %d \n", shape, center);
        }
        // The list holds 100 shapes; the rest of the measure's shapes are not looked at.
        if (count == kSmartShapeTrackMax) break;
        if (!isNew) LogPrintf("Smart shape OLD %d in this measure, center %d \n", shape, center);
    }

    for (int i = 0; i < count; ++i) tracker->shapes[i] = shapes[i];
    tracker->count = count;
}
