// The record and document services over the current document.
#include "host/host_services.h"

#include <vector>

#include "platform/record_defaults.h"

#include <cstring>

#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/document.h"
#include "platform/service_guard.h"
#include "platform/session.h"

using zhost::CurrentDocument;
using zhost::CurrentSession;
using zhost::VersionOk;

extern "C" {

// `size` works both ways: on entry it holds the buffer's capacity, on return the record's full
// length. A null buffer therefore just asks for the length. A short buffer gets a truncated copy
// and still returns 1: with a 10-byte record and `*size` 4, four bytes are copied and `*size`
// becomes 10. On a 0 return `*size` is untouched.
int16_t HostLoadRecord(uint32_t tag, const uint16_t* key, void* buffer, uint32_t* size,
                       uint32_t version) {
    if (!VersionOk(version) || !key || !size) return 0;
    const zhost::Bytes* record = CurrentDocument().find(zhost::MakeKey(tag, key));
    if (!record) return 0;
    if (buffer) {
        size_t n = *size < record->size() ? *size : record->size();
        if (n > 0) memcpy(buffer, record->data(), n);
    }
    *size = (uint32_t)record->size();
    return 1;
}

void HostSaveRecord(uint32_t tag, const uint16_t* key, const void* data, uint32_t size,
                    uint32_t version) {
    // Nothing is returned, so a refused save is silent. Null data passes only with size 0.
    if (!VersionOk(version) || !key || (!data && size > 0) || size > zhost::kMaxRecordSize) return;
    CurrentDocument().save(zhost::MakeKey(tag, key), (const uint8_t*)data, size);
}

// Unlike a save, a null `data` is accepted here at any permitted size and asks for a default
// record.
int16_t HostCreateRecord(uint32_t tag, uint16_t* key, const void* data, uint32_t size,
                         uint32_t version) {
    if (!VersionOk(version) || !key || size > zhost::kMaxRecordSize) return 0;
    zhost::RecordKey recordKey = zhost::MakeKey(tag, key);
    // A record made without the caller's data starts with what the host puts there.
    std::vector<uint8_t> defaults;
    if (data == nullptr) {
        defaults.assign(size, 0);
        zhost::ApplyRecordDefaults(tag, defaults.data(), size);
        // `defaults` is declared outside this block so that the bytes `data` now points to live
        // until `create` has run.
        data = defaults.data();
    }
    if (!CurrentDocument().create(recordKey, (const uint8_t*)data, size)) return 0;
    // Reached only on success, so a failed call leaves the caller's key as it was; just the first
    // word is ever written back.
    key[0] = recordKey.words[0];  // the number the host chose, when it chose one
    return 1;
}

void HostDeleteRecord(uint32_t tag, const uint16_t* key, uint32_t version) {
    if (!VersionOk(version) || !key) return;
    CurrentDocument().remove(zhost::MakeKey(tag, key));
}

int16_t HostStaffSlotToStaffId(int16_t slot, int16_t listWord, uint32_t version) {
    if (!VersionOk(version) || listWord != 0) return 0;
    return CurrentDocument().staffOfSlot(slot);
}

// A result of 0 is ambiguous: the measure may store 0, or its record may be missing or too short.
int16_t HostKeySignatureAtMeasure(int16_t measure, int16_t staffId, int16_t position,
                                  int16_t keyOptions, uint32_t version) {
    (void)staffId;   // one key per measure for all staves
    (void)position;  // keys change only at a measure's start
    (void)keyOptions;
    if (!VersionOk(version) || measure < 1) return 0;
    uint16_t key[2] = {(uint16_t)measure, 0};
    const zhost::Bytes* record = CurrentDocument().find(zhost::MakeKey(TAG_MEASURE, key));
    // The key field takes two bytes, so a record ending before them must not be read.
    if (!record || record->size() < MEASURE_OFF_KEY + 2) return 0;
    return LeGetS16(record->data(), MEASURE_OFF_KEY);
}

// The region is computed once and copied to whichever of the three pointers are not null.
void HostGetDocumentRegion(SelectionRegion* first, SelectionRegion* second, SelectionRegion* whole,
                           uint32_t version) {
    if (!VersionOk(version)) return;
    const SelectionRegion region = zhost::WholeDocumentRegion(CurrentDocument());
    if (first) *first = region;
    if (second) *second = region;
    if (whole) *whole = region;
}

// Only counts the call in the session; the region must be non-null, but its contents are not read.
void HostUpdateRegion(const SelectionRegion* region, int16_t updateOptions, uint32_t version) {
    (void)updateOptions;
    if (!VersionOk(version) || !region) return;
    CurrentSession().regionUpdates++;
}

void HostRefreshRegion(const SelectionRegion* region, uint32_t version) {
    if (!VersionOk(version) || !region) return;
    CurrentSession().refreshes++;
}

void HostLayoutUpdate(int16_t wholeDocument, int16_t recordsChanged, uint32_t version) {
    (void)wholeDocument;  // the stand-in always rebuilds the whole layout
    (void)recordsChanged;
    if (!VersionOk(version)) return;
    // Rebuilds from the current document before the session counts the update.
    CurrentDocument().updateLayout();
    CurrentSession().layoutUpdates++;
}

void HostInsertMeasures(int16_t before, int16_t count, uint32_t version) {
    if (!VersionOk(version)) return;
    CurrentDocument().insertMeasures(before, count);
}

}  // extern "C"
