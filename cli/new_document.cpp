#include "cli/new_document.h"

#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace zcli {

namespace {

const uint16_t kQuarter = 1024;

}  // namespace

void BuildNewDocument(zhost::Document* document) {
    // A host-numbered staff record joins the slot list; a new measure record becomes
    // measure 1 of an empty document.
    uint8_t staff[STAFF_RECORD_SIZE] = {0};
    LeSetU16(staff, STAFF_OFF_TOP_LINES, 5);
    const uint16_t staffWords[4] = {0xFFFF, 0, 0, 0};
    zhost::RecordKey staffKey = zhost::MakeKey(TAG_STAFF, staffWords);
    document->create(staffKey, staff, sizeof staff);

    uint8_t measure[MEASURE_RECORD_SIZE] = {0};
    LeSetU16(measure, MEASURE_OFF_BEATS, 4);
    LeSetU16(measure, MEASURE_OFF_BEAT_DURATION, kQuarter);
    const uint16_t measureWords[4] = {0xFFFF, 0, 0, 0};
    zhost::RecordKey measureKey = zhost::MakeKey(TAG_MEASURE, measureWords);
    document->create(measureKey, measure, sizeof measure);
}

}  // namespace zcli
