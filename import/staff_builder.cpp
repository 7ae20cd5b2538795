// Score-level and measure-level elements: one staff per score document with its name and
// line count, the measures (shared by all staves), barlines and repeats, clefs, key and time
// signatures. Everything is built as the start tag arrives.
#include "import/staff_builder.h"

#include <cstdint>
#include <cstring>

#include "format/vocabulary.h"
#include "host/le_access.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "import/accidental_memory.h"
#include "import/clef_key_tables.h"
#include "import/document_region.h"
#include "import/element_handlers.h"
#include "import/import_state.h"
#include "import/shown_text.h"
#include "import/unbuilt_symbols.h"
#include "import/report_log.h"

namespace {

int16_t StaffOfLastSlot(const SelectionRegion& region) {
    return HostStaffSlotToStaffId(region.endSlot, region.endContext, HOST_INTERFACE_VERSION);
}

}  // namespace

int16_t CurrentStaffId() { return StaffOfLastSlot(DocumentRegion()); }

namespace {

void SaveRecord(uint32_t tag, const uint16_t* key, const uint8_t* data, uint32_t size) {
    HostSaveRecord(tag, key, data, size, HOST_INTERFACE_VERSION);
}

}  // namespace

// --- staff ----------------------------------------------------------------------------------

bool CreateStaff(int16_t staffNumber, int lines) {
    uint16_t key[2] = {0xFFFF, 0};
    if (!HostCreateRecord(TAG_STAFF, key, nullptr, STAFF_RECORD_SIZE, HOST_INTERFACE_VERSION)) {
        ShowAlertText("An error occured during create staff ");
        ReportLog("Fatal Error: i can't build staff %d \n", staffNumber);
        return false;
    }
    uint8_t staff[STAFF_RECORD_SIZE];
    HostLoadFixedRecord(TAG_STAFF, key, staff, sizeof staff);
    LeSetS16(staff, STAFF_OFF_SCORE_ID, staffNumber);
    uint16_t flags = (uint16_t)(StaffFlags(staff) | STAFF_FLAG_BLANK_MEASURE);
    if (lines == 1) {
        LeSetS16(staff, STAFF_OFF_WORD0, -48);
        LeSetS16(staff, STAFF_OFF_WORD6, 7);
        flags |= STAFF_FLAGS_ONE_LINE;
        LeSetS16(staff, STAFF_OFF_TOP_LINES, 1);
        LeSetS16(staff, STAFF_OFF_BOTTOM_LINES, 4);
        LeSetS16(staff, STAFF_OFF_WORD18, 48);
    }
    LeSetU16(staff, STAFF_OFF_FLAGS, flags);
    SaveRecord(TAG_STAFF, key, staff, sizeof staff);
    return true;
}

namespace {

void ReportInstrumentNameFailure(const char* name) {
    ShowAlertText("An error occured during create instrument name ");
    char shown[SHOWN_TEXT_SIZE(kLatinTextCapacity)];
    ReportLog("Fatal Error: i can't build instrument name %s \n",
              ShownText(name, shown, sizeof shown));
}

}  // namespace

void SetInstrumentName(const char* name) {
    SelectionRegion region = DocumentRegion();

    // The text block holds the font prefix, the name and a terminating zero in 100 bytes; a
    // longer name is cut.
    uint16_t blockKey[2] = {0xFFFF, 0};
    uint16_t textNumber = 0;
    if (HostCreateRecord(TAG_TEXT_BLOCK, blockKey, nullptr, kTextBlockSize,
                         HOST_INTERFACE_VERSION)) {
        textNumber = blockKey[0];
        uint8_t block[kTextBlockSize];
        std::memset(block, 0, sizeof block);
        size_t used = sizeof kInstrumentFontPrefix - 1;
        std::memcpy(block, kInstrumentFontPrefix, used);
        size_t room = sizeof block - 1 - used;
        size_t length = std::strlen(name);
        std::memcpy(block + used, name, length < room ? length : room);
        SaveRecord(TAG_TEXT_BLOCK, blockKey, block, sizeof block);
    } else {
        ReportInstrumentNameFailure(name);
    }

    uint16_t textSpecKey[2] = {textNumber, 0};
    if (HostCreateRecord(TAG_TEXT_SPEC, textSpecKey, nullptr, TEXT_SPEC_RECORD_SIZE,
                         HOST_INTERFACE_VERSION)) {
        uint8_t textSpec[TEXT_SPEC_RECORD_SIZE];
        HostLoadFixedRecord(TAG_TEXT_SPEC, textSpecKey, textSpec, sizeof textSpec);
        LeSetU16(textSpec, TEXT_SPEC_OFF_BLOCK, textNumber);
        SaveRecord(TAG_TEXT_SPEC, textSpecKey, textSpec, sizeof textSpec);
    } else {
        ReportInstrumentNameFailure(name);
    }

    uint16_t staffKey[2] = {(uint16_t)StaffOfLastSlot(region), 0};
    uint8_t staff[STAFF_RECORD_SIZE];
    if (HostLoadFixedRecord(TAG_STAFF, staffKey, staff, sizeof staff)) {
        LeSetU16(staff, STAFF_OFF_FULL_NAME, textNumber);
        SaveRecord(TAG_STAFF, staffKey, staff, sizeof staff);
    }
}

void StartScore(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    LatinText name = AttributeText(attributes, "INSTRUMENT");
    int16_t id = (int16_t)AttributeNumber(attributes, "ID");
    LatinText size = AttributeText(attributes, "TABLATURESIZE1");
    StartUnbuiltCounts(id);
    int32_t lines = TextNumber(size.c_str());
    if (lines == 0) lines = 5;
    // A staff of any other line count (tablature, 2, 3, 4 or 6 lines) is said to be unknown
    // and then built as a five-line staff, so that its measures and figures are kept.
    bool known = lines == 1 || lines == 5;
    if (!known) {
        ReportNotImplemented("score", "TABLATURESIZE", size.c_str());
        ReportLog("Fatal Error: unknown tablature size for staff %d \n", id);
    }
    // A staff that could not be created must not take the previous staff's name.
    bool built = CreateStaff(id, known ? lines : 5);
    if (built) SetInstrumentName(name.c_str());
    if (built && !known)
        ReportLog("Error: staff %d of %d lines built with 5 lines \n", id, (int)lines);
    // Without a staff of its own the document's music would go onto the previous staff.
    reader.staffRefused = !built;
    gImport.document.currentMeasure = 0;
}

// --- measures ---------------------------------------------------------------------------------

void CreateMeasure(int16_t m) {
    SelectionRegion region = DocumentRegion();
    uint16_t key[2] = {(uint16_t)m, 0};
    uint8_t measure[MEASURE_RECORD_SIZE];
    if (HostLoadFixedRecord(TAG_MEASURE, key, measure, sizeof measure)) {
        SaveRecord(TAG_MEASURE, key, measure, sizeof measure);
    } else {
        // Measures are created in order, so the host's next number is m.
        uint16_t newKey[2] = {0xFFFF, 0};
        if (HostCreateRecord(TAG_MEASURE, newKey, nullptr, MEASURE_RECORD_SIZE,
                             HOST_INTERFACE_VERSION)) {
            HostLoadFixedRecord(TAG_MEASURE, newKey, measure, sizeof measure);
            SaveRecord(TAG_MEASURE, newKey, measure, sizeof measure);
        } else {
            ShowAlertText("An error occured during create measure ");
            ReportLog("Fatal Error: i can't build measure %d \n", m);
        }
    }
    HostProgressStep(gImport.document.progress, 1, region.endSlot, m, -1, HOST_INTERFACE_VERSION);
}

void StartMeasure(ScoreReader&, const xercesc::AttributeList& attributes) {
    LatinText barline = AttributeText(attributes, "BARLINE");
    if (!barline.empty() && zorve::FindName(zorve::kBarlineTypes, barline.c_str()) < 0)
        ReportNotImplemented("measure", "BARLINE", barline.c_str());
    // The host numbers measures with signed 16-bit values. The measures after the last one it
    // can hold are skipped, said once; their figures find no frame and build nothing.
    if (gImport.document.currentMeasure == INT16_MAX || gImport.document.currentMeasure < 0) {
        if (gImport.document.currentMeasure == INT16_MAX) {
            ShowAlertText("Too many measures, the rest is skipped! ");
            ReportLog("Error: too many measures, the measures after %d are skipped \n", INT16_MAX);
        }
        gImport.document.currentMeasure = -1;
        return;
    }
    gImport.document.currentMeasure = (int16_t)(gImport.document.currentMeasure + 1);
    ForgetAlterations();
    CreateMeasure(gImport.document.currentMeasure);
}

// --- barlines and repeats -----------------------------------------------------------------------

void CreateBackwardRepeat(int16_t startMeasure, int16_t endMeasure) {
    // Only the first end of a repeat in an import run gets the record.
    if (gImport.run.repeatRecordMade) return;
    uint16_t key[2] = {(uint16_t)endMeasure, 0};
    if (HostCreateRecord(TAG_BACKWARD_REPEAT, key, nullptr, BACKWARD_REPEAT_RECORD_SIZE,
                         HOST_INTERFACE_VERSION)) {
        // All zero but the fields the host needs.
        uint8_t repeat[BACKWARD_REPEAT_RECORD_SIZE];
        std::memset(repeat, 0, sizeof repeat);
        LeSetS16(repeat, BACKWARD_REPEAT_OFF_WORD2, 2);
        LeSetS16(repeat, BACKWARD_REPEAT_OFF_START, startMeasure);
        LeSetU16(repeat, BACKWARD_REPEAT_OFF_FLAGS, BACKWARD_REPEAT_FLAGS_IMPORTED);
        SaveRecord(TAG_BACKWARD_REPEAT, key, repeat, sizeof repeat);
    } else {
        ShowAlertText("An error occured during create repeat struct ");
        ReportLog("Fatal Error: i can't build repeat record for measure %d \n", endMeasure);
    }
    uint8_t detail[REPEAT_DETAIL_RECORD_SIZE];
    if (HostLoadFixedRecord(TAG_REPEAT_DETAIL, key, detail, sizeof detail)) {
        LeSetS16(detail, REPEAT_DETAIL_OFF_WORD2, 0);
        LeSetU16(
            detail, REPEAT_DETAIL_OFF_FLAGS,
            (uint16_t)(LeGetU16(detail, REPEAT_DETAIL_OFF_FLAGS) | REPEAT_DETAIL_FLAGS_IMPORTED));
        LeSetS16(detail, REPEAT_DETAIL_OFF_WORD24, 1);
        LeSetS16(detail, REPEAT_DETAIL_OFF_WORD26, 1);
        SaveRecord(TAG_REPEAT_DETAIL, key, detail, sizeof detail);
    }
    gImport.run.repeatRecordMade = true;
}

void SetBarline(int kind, uint16_t flags, int16_t m) {
    uint16_t key[2] = {(uint16_t)m, 0};
    uint8_t measure[MEASURE_RECORD_SIZE];
    if (HostLoadFixedRecord(TAG_MEASURE, key, measure, sizeof measure)) {
        uint16_t word = MeasureFlags(measure);
        word =
            (uint16_t)((word & 0xFF00u) | ((kind & MEASURE_BARLINE_MASK) << MEASURE_BARLINE_SHIFT) |
                       (flags & 0x00FFu));
        SetMeasureFlags(measure, word);
        SaveRecord(TAG_MEASURE, key, measure, sizeof measure);
    }
    if (flags & MEASURE_FLAG_REPEAT_START) gImport.reader.lastStartRepeatMeasure = m;
    if (flags & MEASURE_FLAG_REPEAT_END)
        CreateBackwardRepeat(gImport.reader.lastStartRepeatMeasure, m);
}

namespace {

struct BarlineRow {
    const char* type;
    const char* lineType;   // null: any line type
    int kind;               // BARLINE_...
    uint16_t flags;         // repeat flags the type adds
    bool startsNextRepeat;  // the next barline also starts a repeat
};
// First matching row wins, so SINGLE's line types come before plain SINGLE.
constexpr BarlineRow kBarlines[] = {
    {"SINGLE", "SOLID", BARLINE_THICK, 0, false},
    {"SINGLE", "DOT", BARLINE_DASHED, 0, false},
    {"SINGLE", "DASH", BARLINE_DASHED, 0, false},
    {"SINGLE", nullptr, BARLINE_NORMAL, 0, false},
    {"END", nullptr, BARLINE_FINAL, 0, false},
    {"DOUBLE", nullptr, BARLINE_DOUBLE, 0, false},
    {"START_REFRAIN", nullptr, BARLINE_NORMAL, MEASURE_FLAG_REPEAT_START, false},
    {"END_REFRAIN", nullptr, BARLINE_NORMAL, MEASURE_FLAG_REPEAT_END, false},
    {"START_END_REFRAIN", nullptr, BARLINE_NORMAL, MEASURE_FLAG_REPEAT_END, true},
    {"INVISIBLE", nullptr, BARLINE_INVISIBLE, 0, false},
};

const BarlineRow* FindBarline(const char* type, const char* lineType) {
    for (const BarlineRow& row : kBarlines)
        if (std::strcmp(row.type, type) == 0 &&
            (row.lineType == nullptr || std::strcmp(row.lineType, lineType) == 0))
            return &row;
    return nullptr;
}

}  // namespace

void StartBarline(ScoreReader&, const xercesc::AttributeList& attributes) {
    LatinText type = AttributeText(attributes, "TYPE");
    LatinText lineType = AttributeText(attributes, "LINETYPE");
    // A START_END_REFRAIN before this barline starts a repeat here.
    uint16_t flags = 0;
    if (gImport.reader.pendingStartRepeat) {
        flags |= MEASURE_FLAG_REPEAT_START;
        gImport.reader.pendingStartRepeat = false;
    }
    int16_t m = gImport.document.currentMeasure;
    const BarlineRow* row = FindBarline(type.c_str(), lineType.c_str());
    if (row == nullptr) {
        SetBarline(BARLINE_NORMAL, flags, m);
        ReportNotImplemented("barline", "TYPE", type.c_str());
        ReportLog("Error: unknown barline type for measure %d \n", m);
        return;
    }
    SetBarline(row->kind, (uint16_t)(flags | row->flags), m);
    if (row->startsNextRepeat) gImport.reader.pendingStartRepeat = true;
}

// --- clef, key and time signature ------------------------------------------------------------

int32_t LookUpClefName(const char* name) {
    int32_t clef = 0;
    if (!FindHostClef(name, &clef)) {
        ReportNotImplemented("clef", "TYPE", name);
        ReportLog("Error: unknown clef type for measure %d \n", gImport.document.currentMeasure);
    }
    return clef;
}

int32_t LookUpKeyName(const char* name) {
    int32_t code = FindKeyCode(name);
    if (code == 0) {
        ReportNotImplemented("keysignature", "type", name);
        ReportLog("Error: unknown key signature type for measure %d \n",
                  gImport.document.currentMeasure);
    }
    return code;
}

void SetClef(int32_t clef, int16_t m) {
    // A clef outside a measure, or before any staff, has nowhere to go: like the other
    // measure attributes it then does nothing, rather than leave a record of no measure.
    int16_t staff = CurrentStaffId();
    uint16_t measureKey[2] = {(uint16_t)m, 0};
    uint32_t size = 0;
    if (staff == 0 || m < 1 ||
        !HostLoadRecord(TAG_MEASURE, measureKey, nullptr, &size, HOST_INTERFACE_VERSION))
        return;
    uint16_t key[3] = {(uint16_t)staff, (uint16_t)m, 0};
    if (!HostCreateRecord(TAG_STAFF_MEASURE, key, nullptr, STAFF_MEASURE_RECORD_SIZE,
                          HOST_INTERFACE_VERSION)) {
        ShowAlertText("An error occured during create clef ");
        ReportLog("Fatal Error: i can't build clef for measure %d \n", m);
        return;
    }
    uint8_t record[STAFF_MEASURE_RECORD_SIZE];
    HostLoadFixedRecord(TAG_STAFF_MEASURE, key, record, sizeof record);
    LeSetS16(record, STAFF_MEASURE_OFF_CLEF, (int16_t)clef);
    SaveRecord(TAG_STAFF_MEASURE, key, record, sizeof record);
}

void StartClef(ScoreReader&, const xercesc::AttributeList& attributes) {
    LatinText type = AttributeText(attributes, "TYPE");
    int32_t clef = LookUpClefName(type.c_str());
    SetClef(clef, gImport.document.currentMeasure);
    // The notes that follow are placed for this clef even when its record failed.
    gImport.reader.currentClef = clef;
}

void SetKeySignature(int32_t keyCode, int16_t m) {
    uint16_t key[2] = {(uint16_t)m, 0};
    uint8_t measure[MEASURE_RECORD_SIZE];
    if (!HostLoadFixedRecord(TAG_MEASURE, key, measure, sizeof measure)) return;
    if (keyCode >= kKeyCodeMin && keyCode <= kKeyCodeMax)
        LeSetU16(measure, MEASURE_OFF_KEY, KeyWordOf(keyCode));
    SaveRecord(TAG_MEASURE, key, measure, sizeof measure);
}

void StartKeySignature(ScoreReader&, const xercesc::AttributeList& attributes) {
    LatinText type = AttributeText(attributes, "TYPE");
    int32_t code = LookUpKeyName(type.c_str());
    SetKeySignature(code, gImport.document.currentMeasure);
    gImport.reader.currentKey = code;
}

void SetTimeSignature(int beats, int beatUnit, int displayBeats, int displayUnit, int16_t m) {
    uint16_t key[2] = {(uint16_t)m, 0};
    uint8_t measure[MEASURE_RECORD_SIZE];
    if (!HostLoadFixedRecord(TAG_MEASURE, key, measure, sizeof measure)) return;
    // A display pair of its own keeps the measure's time signature. A beat unit of 0 (a
    // missing or unreadable denominator) has no beat duration: the signature stays too.
    if ((displayBeats == 0 || displayUnit == 0) && beatUnit != 0) {
        LeSetS16(measure, MEASURE_OFF_BEATS, (int16_t)beats);
        LeSetS16(measure, MEASURE_OFF_BEAT_DURATION, (int16_t)(4096 / beatUnit));
    }
    SaveRecord(TAG_MEASURE, key, measure, sizeof measure);
}

namespace {

constexpr int kTimeDenominatorMax = 4096;  // the shortest beat is one host unit

struct FixedTimeRow {
    const char* type;
    int beats;
    int beatUnit;
};
constexpr FixedTimeRow kFixedTimes[] = {
    {"C", 4, 4},
    {"CSLASH", 2, 2},
};

}  // namespace

void StartTimeSignature(ScoreReader&, const xercesc::AttributeList& attributes) {
    LatinText type = AttributeText(attributes, "TYPE");
    int16_t m = gImport.document.currentMeasure;
    for (const FixedTimeRow& row : kFixedTimes)
        if (type.equals(row.type)) {
            SetTimeSignature(row.beats, row.beatUnit, 0, 0, m);
            return;
        }
    if (type.equals("FRACTION")) {
        int numerator = AttributeNumber(attributes, "NUMERATOR");
        int denominator = AttributeNumber(attributes, "DENOMINATOR");
        // The measure holds 16-bit beats and a beat of 4096 / DENOMINATOR units, and a
        // measure has at least one beat: a value outside that is reported and the measure
        // keeps its time signature.
        const char* outOfRange = numerator < 1 || numerator > INT16_MAX ? "NUMERATOR"
                                 : denominator < 1 || denominator > kTimeDenominatorMax
                                     ? "DENOMINATOR"
                                     : nullptr;
        if (outOfRange != nullptr) {
            ReportNotImplemented("timesignature", outOfRange,
                                 AttributeText(attributes, outOfRange).c_str());
            ReportLog("Error: time signature out of range for measure %d \n", m);
            return;
        }
        LatinText timeNumerator = AttributeText(attributes, "TIMENUMERATOR");
        LatinText timeDenominator = AttributeText(attributes, "TIMEDENOMINATOR");
        if (timeNumerator.empty() || timeDenominator.empty())
            SetTimeSignature(numerator, denominator, 0, 0, m);
        else
            SetTimeSignature(numerator, denominator, TextNumber(timeNumerator.c_str()),
                             TextNumber(timeDenominator.c_str()), m);
        return;
    }
    ReportNotImplemented("timesignature", "type", type.c_str());
    ReportLog("Error: unknown time signature type for measure %d \n", m);
}

// --- layer ------------------------------------------------------------------------------------

void StartLayer(ScoreReader&, const xercesc::AttributeList& attributes) {
    // A NUMBER beyond 16 bits must not wrap into the layers 1 to 4.
    int32_t number = AttributeNumber(attributes, "NUMBER");
    gImport.reader.currentLayer = number >= INT16_MIN && number <= INT16_MAX ? (int16_t)number : 0;
    ForgetAlterations();
}

// --- elements that the host keeps nothing of ------------------------------------------------
// Playback data, spacing rules, beat scans, coda and segno labels and jumps are read in the
// format but have no place in the host's document; only values worth telling the user about
// are checked.

void StartMidiInfo(ScoreReader&, const xercesc::AttributeList&) {}
void StartMidiDynMap(ScoreReader&, const xercesc::AttributeList&) {}
void StartJustification(ScoreReader&, const xercesc::AttributeList&) {}
void StartBeatScan(ScoreReader&, const xercesc::AttributeList&) {}
void StartHeader(ScoreReader&, const xercesc::AttributeList&) {}

void StartLabel(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    // A text label's character data is read and dropped until its end tag.
    if (AttributeText(attributes, "TYPE").equals("TEXT")) reader.labelTextOpen = true;
}

namespace {

constexpr const char* kUnbuiltJumps[] = {"DC", "DS", "DCAS"};

}  // namespace

void StartJump(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    LatinText type = AttributeText(attributes, "TYPE");
    if (zorve::FindName(kUnbuiltJumps, type.c_str()) >= 0)
        ReportNotImplemented("jump", "TYPE", type.c_str());
    else if (type.equals("TEXT"))
        reader.jumpTextOpen = true;
}

namespace {

constexpr const char* kMetronomeUnits[] = {"D2",    "D1",    "D1_2",  "D1_4",  "D1_8",
                                           "D1_16", "D1_32", "D1_64", "D1_128"};

}  // namespace

void StartMetronome(ScoreReader&, const xercesc::AttributeList& attributes) {
    LatinText unit = AttributeText(attributes, "NOTETYPE");
    if (zorve::FindName(kMetronomeUnits, unit.c_str()) < 0)
        ReportNotImplemented("metronome", "NOTETYPE", unit.c_str());
}
