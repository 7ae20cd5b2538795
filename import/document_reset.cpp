// Clearing the host document before an import: every measure but one empty one, and every
// staff, through the record services.
#include <cstdint>
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "import/document_reset.h"
#include "import/import_state.h"

namespace {

constexpr auto V = HOST_INTERFACE_VERSION;

}  // namespace

void DeleteLastMeasures(int16_t count) {
    SelectionRegion region;
    HostGetDocumentRegion(nullptr, nullptr, &region, V);
    int last = region.endMeasure;
    for (int m = last; m > last - count && m > 0; --m) {
        uint16_t key[2] = {(uint16_t)m, 0};
        // m is the last measure each time: once it is deleted no later measure moves into its
        // place, so one pass per measure is enough (and a host that refused the delete cannot
        // keep the loop going).
        if (!HostRecordExists(TAG_MEASURE, key)) continue;
        if (HostRecordExists(TAG_BACKWARD_REPEAT, key))
            HostDeleteRecord(TAG_BACKWARD_REPEAT, key, V);
        if (HostRecordExists(TAG_REPEAT_DETAIL, key)) {
            uint8_t zeros[REPEAT_DETAIL_RECORD_SIZE] = {0};
            HostSaveRecord(TAG_REPEAT_DETAIL, key, zeros, sizeof zeros, V);
        }
        HostDeleteRecord(TAG_MEASURE, key, V);
    }
}

void RemoveAllStaves(const SelectionRegion* region) {
    int lists = region->endContext - region->regionContext + 1;
    int slots = region->endSlot - region->startSlot + 1;
    for (int list = lists; list >= 1; --list) {
        for (int slot = slots; slot >= 1; --slot) {
            uint16_t slotKey[2] = {(uint16_t)(list - 1), (uint16_t)(slot - 1)};
            if (HostRecordExists(TAG_STAFF_SLOT, slotKey))
                HostDeleteRecord(TAG_STAFF_SLOT, slotKey, V);
            int16_t staff = HostStaffSlotToStaffId((int16_t)slot, (int16_t)(list - 1), V);
            uint16_t staffKey[2] = {(uint16_t)staff, 0};
            if (staff != 0 && HostRecordExists(TAG_STAFF, staffKey))
                HostDeleteRecord(TAG_STAFF, staffKey, V);
        }
    }
}

void ResetDocument(const SelectionRegion* region) {
    DeleteLastMeasures((int16_t)(region->endMeasure - 1));
    // A new empty first measure, then the old first one (now the last) goes: what was in
    // it goes with it.
    HostInsertMeasures(1, 1, V);
    // A document that had no measure now has exactly the new one, which stays.
    if (region->endMeasure >= 1) DeleteLastMeasures(1);
    RemoveAllStaves(region);
    HostRefreshRegion(region, V);
    HostLayoutUpdate(1, 1, V);
}
