/*
 * Fills in the few preset words of a new record by scanning one table of tag, offset and value, so
 * a tag without rows leaves the buffer as it came.
 */
#include "platform/record_defaults.h"

#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace zhost {
namespace {

struct DefaultWord {
    uint32_t tag;
    unsigned offset;
    uint16_t value;
};

const DefaultWord kDefaults[] = {
    {TAG_STAFF, STAFF_OFF_TOP_LINES, 5},  // a five-line staff
    {TAG_MEASURE, MEASURE_OFF_BEATS, 4},
    {TAG_MEASURE, MEASURE_OFF_BEAT_DURATION, 1024},  // a quarter
    {TAG_MEASURE, MEASURE_OFF_FLAGS, BARLINE_NORMAL << MEASURE_BARLINE_SHIFT},
};

}  // namespace

void ApplyRecordDefaults(uint32_t tag, uint8_t* data, size_t size) {
    if (data == nullptr) return;
    // A row is written only when both its bytes fit; several rows may serve one tag.
    for (const DefaultWord& d : kDefaults)
        if (d.tag == tag && d.offset + 2 <= size) LeSetU16(data, d.offset, d.value);
}

}  // namespace zhost
