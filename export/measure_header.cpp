// The measure header of every exported measure: the clef and key signature inside
// <header>, then the time signature. It also sets the pitch-conversion state that the
// figure writer needs for the measure (staff position offset, clef base offset, key
// alteration table), and tracks clef changes for the statistics.
#include "export/measure_header.h"
#include "export/export_state.h"
#include "export/export_output.h"
#include "format/vocabulary.h"
#include "host/le_access.h"
#include "host/music_facts.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

// What the exporter names and logs for each host clef; its offsets are the host's.
struct ClefRow {
    int16_t number;
    int typeIndex;  // into zorve::kClefNames
    const char* logLine;
};

constexpr ClefRow kClefTable[] = {
    {0, zorve::kClefTreble, "Clef CViolino\n"},
    {1, zorve::kClefAlto, "Clef CContralto\n"},
    {2, zorve::kClefTenor, "Clef CTenore\n"},
    {3, zorve::kClefBass, "Clef CBasso\n"},
    {4, zorve::kClefPercusBox, "Clef CPercusBox\n"},
    {5, zorve::kClefTreble8, "Clef CViolino8\n"},
    {6, zorve::kClefBass8, "Clef CBasso8\n"},
    {7, zorve::kClefBaritone, "Clef CBaritono\n"},
    {8, zorve::kClefBassOld, "Clef CBassoOld\n"},
    {9, zorve::kClefTenor8, "Clef CTenore8\n"},
    {10, zorve::kClefMezzoSoprano, "Clef CMezzoSoprano\n"},
    {11, zorve::kClefSoprano, "Clef CSoprano\n"},
    {12, zorve::kClefPercus2Lines, "Clef CPercus2Lines\n"},
    {13, zorve::kClef8Treble, "Clef CViolino8Sopra\n"},
    {14, zorve::kClef8Bass, "Clef CBasso8Sopra\n"},
    {15, zorve::kClefEmpty, "Clef CVuota\n"},
    {101, zorve::kClefTab, "Clef CTab\n"},
};

// One row for each clef the host knows, and the accidental memory holds every pitch a note
// record can hold through the clef's and the key's shifts.
constexpr bool RowsFitTheHost() {
    if (sizeof kClefTable / sizeof kClefTable[0] != HOST_CLEF_COUNT) return false;
    for (const ClefRow& row : kClefTable) {
        const HostClefFacts* facts = HostFindClef(row.number);
        if (facts == nullptr) return false;
        int32_t shift = facts->positionOffset - facts->baseOffset;
        if (shift < kClefShiftMin || shift > kClefShiftMax) return false;
    }
    for (const HostKeyTonics& row : kHostKeyTonics)
        if (row.majorTonic < 0 || row.majorTonic > kTonicStepMax || row.minorTonic < 0 ||
            row.minorTonic > kTonicStepMax)
            return false;
    return true;
}
static_assert(RowsFitTheHost(),
              "a clef the host does not know, or a clef or key that moves a "
              "pitch outside the accidental memory");

// The nearest earlier measure with a per-staff-measure record, remembered while one staff
// is walked measure by measure so that the look-back does not rescan the staff.
struct LookBackCache {
    bool valid;
    int16_t staffId;
    int16_t measure;    // the last measure looked up
    bool found;         // some measure up to `measure` has a record
    int16_t foundClef;  // the clef of the nearest such record
};
LookBackCache lookBack = {false, 0, 0, false, 0};

bool LoadStaffMeasure(int16_t staffId, int16_t measure, uint8_t* record) {
    uint16_t key[3] = {(uint16_t)staffId, (uint16_t)measure, 0};
    return HostLoadFixedRecord(TAG_STAFF_MEASURE, key, record, STAFF_MEASURE_RECORD_SIZE);
}

bool LoadClefListEntry(uint16_t list, uint16_t index, int16_t* clef) {
    uint8_t record[CLEF_LIST_RECORD_SIZE];
    uint16_t key[3] = {list, index, 0};
    if (!HostLoadFixedRecord(TAG_CLEF_LIST, key, record, sizeof record)) return false;
    *clef = LeGetS16(record, CLEF_LIST_OFF_CLEF);
    return true;
}

// The clef a per-staff-measure record stands for. With a clef list its first word is the
// list's number, and the clef that opens the measure is the list's first entry; false
// when that entry is missing.
bool ClefOfStaffMeasure(const uint8_t* record, int16_t* clef) {
    int16_t first = StaffMeasureClef(record);
    if (StaffMeasureHasClefList(record)) return LoadClefListEntry((uint16_t)first, 0, clef);
    *clef = first;
    return true;
}

bool IsPlainClef(int16_t clef) { return clef >= 0 && clef <= 7; }

const ClefRow* FindClef(int16_t clef) {
    for (const ClefRow& row : kClefTable)
        if (row.number == clef) return &row;
    return nullptr;
}

// The clef lookup's look back: the nearest earlier measure with a record. Uses the cache when
// the previous lookup was the measure just before on the same staff.
void LookBack(int16_t staffId, int16_t measure, bool* found, int16_t* clef) {
    if (lookBack.valid && lookBack.staffId == staffId && lookBack.measure == measure - 1) {
        *found = lookBack.found;
        *clef = lookBack.foundClef;
        return;
    }
    *found = false;
    uint8_t record[STAFF_MEASURE_RECORD_SIZE];
    for (int m = measure - 1; m >= 1; --m) {
        if (!LoadStaffMeasure(staffId, (int16_t)m, record)) continue;
        *found = true;
        if (!ClefOfStaffMeasure(record, clef)) *clef = -1;  // no usable clef: keep the old one
        return;
    }
}

// The clef lookup, remembering what it found for the next measure of the same staff.
void LookUpClefCached(int16_t staffId, int16_t measure) {
    uint8_t record[STAFF_MEASURE_RECORD_SIZE];
    bool found = false;
    int16_t clef = 0;
    if (LoadStaffMeasure(staffId, measure, record)) {
        // The measure's own record counts whatever clef it holds.
        found = true;
        if (ClefOfStaffMeasure(record, &clef))
            gExport.measureClef = clef;
        else
            clef = -1;
    } else {
        LookBack(staffId, measure, &found, &clef);
        if (found) {
            if (IsPlainClef(clef)) gExport.measureClef = clef;
        } else {
            uint8_t staff[STAFF_RECORD_SIZE] = {0};
            uint16_t key[2] = {(uint16_t)staffId, 1};
            uint32_t size = sizeof(staff);
            if (HostLoadRecord(TAG_STAFF, key, staff, &size, HOST_INTERFACE_VERSION)) {
                int16_t staffClef = (int16_t)StaffClef(staff);
                if (IsPlainClef(staffClef)) gExport.measureClef = staffClef;
            }
        }
    }
    lookBack = {true, staffId, measure, found, clef};
}

}  // namespace

void LookUpClef(int16_t staffId, int16_t measure) {
    lookBack.valid = false;
    LookUpClefCached(staffId, measure);
}

void WriteClef(int16_t clef) {
    const ClefRow* row = FindClef(clef);
    if (row == nullptr) {
        LogPrintf("WARNING: clef %d not recorgnized\n", clef);
        ScorePrintf("<clef TYPE=\"%s\" SIZE=\"NORMAL\"/>", zorve::kClefNames[zorve::kClefTreble]);
        gExport.staffPositionOffset = 0;
        gExport.clefBaseOffset = 0;
        return;
    }
    LogText(row->logLine);
    ScorePrintf("<clef TYPE=\"%s\" SIZE=\"NORMAL\"/>", zorve::kClefNames[row->typeIndex]);
    const HostClefFacts* facts = HostFindClef(row->number);
    gExport.staffPositionOffset = facts->positionOffset;
    gExport.clefBaseOffset = facts->baseOffset;
}

void WriteKeySignature(int16_t staffId, int16_t measure) {
    int16_t key = HostKeySignatureAtMeasure(measure, staffId, 0, 0, HOST_INTERFACE_VERSION);
    int mode = (key >= 0 && key < 0x4000) ? (key >> 8) : -1;
    int count = (int8_t)(key & 0xFF);
    for (int step = 0; step < 7; ++step) gExport.keyAlteration[step] = 0;

    // A key the format cannot name is written as C major (no accidentals), so that the
    // measure stays complete; the log says what the host had.
    if (mode != 0 && mode != 1) {
        LogPrintf("WARNING: key signature %d is neither major nor minor, written as %s \n", key,
                  zorve::kMajorKeyNames[0 - zorve::kKeyCountMin]);
        ScorePrintf("<keysignature TYPE=\"%s\"/>", zorve::kMajorKeyNames[0 - zorve::kKeyCountMin]);
        return;
    }
    if (count < zorve::kKeyCountMin || count > zorve::kKeyCountMax) {
        LogPrintf("WARNING: key signature with %d accidentals, written as %s \n", count,
                  zorve::kMajorKeyNames[0 - zorve::kKeyCountMin]);
        ScorePrintf("<keysignature TYPE=\"%s\"/>", zorve::kMajorKeyNames[0 - zorve::kKeyCountMin]);
        return;
    }

    int index = count - zorve::kKeyCountMin;
    const char* name = mode == 1 ? zorve::kMinorKeyNames[index] : zorve::kMajorKeyNames[index];
    ScorePrintf("<keysignature TYPE=\"%s\"/>", name);
    // The host's own wording: minor keys are logged as "major" too.
    LogPrintf("Key signature major: %s with %d accidentals \n", name, count);
    gExport.staffPositionOffset += HostKeyTonic(count, mode);
    for (int letter = 0; letter < 7; ++letter)
        gExport.keyAlteration[letter] = HostKeyAlteration(count, letter);
}

void WriteTimeSignature(int16_t beats, int16_t beatDuration) {
    const HostBeatFacts* beat = HostFindBeat(beatDuration);
    int multiplier = beat ? beat->multiplier : 0;
    int denominator = beat ? beat->denominator : 0;
    if (beat == nullptr) {
        LogText("WARNING: unknown time signature \n");
        multiplier = 1;
        denominator = 4;
    }
    int numerator = multiplier * beats;
    LogPrintf("Time Signature: %d/%d\n", numerator, denominator);
    if (numerator == 4 && denominator == 4)
        ScorePrintf("<timesignature TYPE=\"%s\"/>", zorve::kTimeSignatureTypes[zorve::kTimeCommon]);
    else if (numerator == 2 && denominator == 2)
        ScorePrintf("<timesignature TYPE=\"%s\"/>", zorve::kTimeSignatureTypes[zorve::kTimeCut]);
    else
        ScorePrintf("<timesignature TYPE=\"%s\" NUMERATOR=\"%d\" DENOMINATOR=\"%d\" />",
                    zorve::kTimeSignatureTypes[zorve::kTimeFraction], numerator, denominator);
}

void WriteMeasureHeader(ExportStatistics* stats, int16_t staffId, int16_t measure,
                        const uint8_t* measureRecord, bool firstMeasureOfRegion) {
    // Each staff's walk starts at the region's first measure: nothing cached stays valid.
    if (firstMeasureOfRegion) lookBack.valid = false;
    LookUpClefCached(staffId, measure);
    ScoreText("<header>");
    WriteClef(gExport.measureClef);
    WriteKeySignature(staffId, measure);
    ScoreText("</header>");
    WriteTimeSignature(MeasureBeats(measureRecord), MeasureBeatDuration(measureRecord));
    CountFound(stats, kRowTimeSigChanges);
    CountSaved(stats, kRowTimeSigChanges);
    if (firstMeasureOfRegion) LogText("First Measure of the staff\n");
}

void TrackClefChange(ClefTracker* tracker, ExportStatistics* stats, int16_t staffId,
                     int16_t measure, const uint8_t* staffRecord) {
    int16_t clef = (int16_t)StaffClef(staffRecord);
    uint8_t record[STAFF_MEASURE_RECORD_SIZE];
    if (LoadStaffMeasure(staffId, measure, record)) {
        clef = StaffMeasureClef(record);
        if (StaffMeasureHasClefList(record)) {
            // Every clef of the list is compared with the one before it.
            uint16_t list = (uint16_t)clef;
            int16_t listClef = 0;
            for (int index = 0; index < CLEF_LIST_MAX_ENTRIES; ++index) {
                if (!LoadClefListEntry(list, (uint16_t)index, &listClef)) break;
                if (tracker->initialized && listClef != tracker->lastClef) {
                    CountFound(stats, kRowClefChanges);
                    LogPrintf("WARNING: a change of clef, clefnumber %d \n", listClef);
                }
                tracker->lastClef = listClef;
                tracker->initialized = 1;
            }
            tracker->initialized = 1;
            return;
        }
    }
    if (tracker->initialized && clef != tracker->lastClef) {
        CountFound(stats, kRowClefChanges);
        LogText("WARNING: a change of clef\n");
    }
    tracker->lastClef = clef;
    tracker->initialized = 1;
}
