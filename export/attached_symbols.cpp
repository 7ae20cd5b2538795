// Expressions and articulations attached to an entry (written inside the figure), and the
// expressions attached to a whole measure (written as anchorages at the start of its first
// non-empty layer). Text expressions go out as text elements; everything else comes from
// the mapping table.
#include "export/attached_symbols.h"

#include <cstring>
#include "export/export_state.h"
#include "export/export_output.h"
#include "export/mapping_table.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

// The longest text expression read.
constexpr uint32_t kTextDefTextMax = 4095;

// Context flags of attach-from-table for an anchorage.
constexpr int kAnchorageContext = -1;

struct TextDefinition {
    uint16_t flags;
    char text[kTextDefTextMax + 1];
};

// Reads a text expression definition: its size first, then the record, cut to what the
// text buffer holds. False when the host has none.
bool LoadTextDefinition(int16_t definition, TextDefinition* out) {
    uint16_t key[2] = {(uint16_t)definition, 0};
    uint32_t size = 0;
    if (!HostLoadRecord(TAG_TEXT_EXPRESSION_DEF, key, nullptr, &size, HOST_INTERFACE_VERSION))
        return false;
    static uint8_t record[TEXT_EXPRESSION_DEF_OFF_TEXT + kTextDefTextMax + 1];
    memset(record, 0, sizeof(record));
    uint32_t wanted = size < sizeof(record) - 1 ? size : (uint32_t)(sizeof(record) - 1);
    if (!HostLoadRecord(TAG_TEXT_EXPRESSION_DEF, key, record, &wanted, HOST_INTERFACE_VERSION))
        return false;
    out->flags = LeGetU16(record, TEXT_EXPRESSION_DEF_OFF_FLAGS);
    // The record's last byte stays zero, so the text always ends within the buffer.
    strcpy(out->text, (const char*)record + TEXT_EXPRESSION_DEF_OFF_TEXT);
    return true;
}

struct ShapeDefinition {
    uint16_t shape;
    int16_t value;
    uint16_t flags;
};

bool LoadShapeDefinition(int16_t definition, ShapeDefinition* out) {
    uint16_t key[2] = {(uint16_t)definition, 0};
    uint8_t record[SHAPE_EXPRESSION_DEF_RECORD_SIZE];
    if (!HostLoadFixedRecord(TAG_SHAPE_EXPRESSION_DEF, key, record, sizeof record)) return false;
    out->shape = LeGetU16(record, SHAPE_EXPRESSION_DEF_OFF_SHAPE);
    out->value = LeGetS16(record, SHAPE_EXPRESSION_DEF_OFF_VALUE);
    out->flags = LeGetU16(record, SHAPE_EXPRESSION_DEF_OFF_FLAGS);
    return true;
}

// The text element of a text expression. The text is host text: escaped and converted to
// UTF-8 so that the document stays well-formed whatever the user typed.
void WriteTextElement(const char* text) {
    ScoreText("<text UPDOWN=\"DOWN\">");
    ScoreEscapedText(text);
    ScoreText("</text>");
}

// Which log line introduces a measure expression's text anchorage.
struct MeasureTextLogs {
    const char* singleChar;  // takes the definition number
    const char* textual;     // takes the definition flags and the text
};
constexpr MeasureTextLogs kScoreExpressionLogs = {
    "Score/Measure Expression: Single Font Char %d --- \n",
    "Score/measure Expression Textual: flag %x, text %s \n"};
constexpr MeasureTextLogs kStaffOnlyExpressionLogs = {
    "Score/Measure/Staff Only Expression: Single Font Char %d --- \n",
    "Score/measure Expression Textual: flag %x, text %s \n"};

void OpenAnchorage() {
    gExport.figureCounter += 1;
    ScorePrintf("<anchorage ID=\"%d\">", (int)gExport.figureCounter);
}

// One anchorage for a measure's text expression: a single character comes from its table,
// a longer text is written as a text element.
void WriteTextAnchorage(HostContext context, ExportStatistics* stats, int16_t definition,
                        const MeasureTextLogs& logs) {
    static TextDefinition text;
    if (!LoadTextDefinition(definition, &text)) return;
    CountFound(stats, kRowMeasureExpressions);
    OpenAnchorage();
    if (strlen(text.text) == 1) {
        LogPrintf(logs.singleChar, (int)definition);
        if (AttachFromTable(context, kTableSingleChar, definition, false, kAnchorageContext,
                            kAnchorageContext))
            CountSaved(stats, kRowMeasureExpressions);
    } else {
        LogPrintf(logs.textual, (unsigned)text.flags, text.text);
        WriteTextElement(text.text);
        CountSaved(stats, kRowMeasureExpressions);
    }
    ScoreText("</anchorage>");
}

void WriteShapeAnchorage(HostContext context, ExportStatistics* stats, int16_t definition) {
    ShapeDefinition shape;
    if (!LoadShapeDefinition(definition, &shape)) return;
    CountFound(stats, kRowMeasureExpressions);
    LogPrintf("Score/Measure Expression Shape: shapedef %d, flag %x, value %d \n", (int)shape.shape,
              (unsigned)shape.flags, (int)shape.value);
    OpenAnchorage();
    if (AttachFromTable(context, kTableShape, shape.shape, false, kAnchorageContext,
                        kAnchorageContext))
        CountSaved(stats, kRowMeasureExpressions);
    ScoreText("</anchorage>");
}

}  // namespace

void WriteEntryExpressions(HostContext context, ExportStatistics* stats, const uint8_t* entry,
                           int restFlag, int chordFlag) {
    if ((EntryMarks(entry) & ENTRY_MARK_EXPRESSIONS) == 0) return;
    uint16_t key[3];
    KeyPutEntryNumber(key, EntryNumber(entry));
    static TextDefinition text;
    uint8_t record[ENTRY_EXPRESSION_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_ENTRY_EXPRESSION, key, 2, incident, record, sizeof record);
         ++incident) {
        CountFound(stats, kRowNoteExpressions);
        int16_t definition = LeGetS16(record, ENTRY_EXPRESSION_OFF_DEFINITION);
        uint16_t flags = LeGetU16(record, ENTRY_EXPRESSION_OFF_FLAGS);

        if (flags & ENTRY_EXPRESSION_FLAG_TEXT) {
            if (!LoadTextDefinition(definition, &text)) continue;
            if (strlen(text.text) == 1) {
                LogPrintf("Single Font Char %d --- \n", (int)definition);
                if (AttachFromTable(context, kTableSingleChar, definition, false, restFlag,
                                    chordFlag))
                    CountSaved(stats, kRowNoteExpressions);
            } else {
                LogPrintf("Expression Textual: flag %x, text %s \n", (unsigned)text.flags,
                          text.text);
                WriteTextElement(text.text);
                CountSaved(stats, kRowNoteExpressions);
            }
        } else {
            ShapeDefinition shape;
            if (!LoadShapeDefinition(definition, &shape)) continue;
            LogPrintf("Expression Shape: shapedef %d, flag %x, value %d \n", (int)shape.shape,
                      (unsigned)shape.flags, (int)shape.value);
            // The shape table is indexed by the shape definition, not the expression.
            if (AttachFromTable(context, kTableShape, shape.shape, false, restFlag, chordFlag))
                CountSaved(stats, kRowNoteExpressions);
        }
    }
}

void WriteArticulations(HostContext context, ExportStatistics* stats, const uint8_t* entry,
                        int restFlag, int chordFlag) {
    if ((EntryFlags(entry) & ENTRY_FLAG_ARTICULATIONS) == 0) return;
    uint16_t key[3];
    KeyPutEntryNumber(key, EntryNumber(entry));
    int32_t previous = -1;
    uint8_t record[ARTICULATION_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_ARTICULATION, key, 2, incident, record, sizeof record); ++incident) {
        int32_t number = LeGetS16(record, ARTICULATION_OFF_DEFINITION);
        // The host can repeat one articulation on an entry; it is written once.
        if (number != previous) {
            if (AttachFromTable(context, kTableArticulations, number, true, restFlag, chordFlag))
                CountSaved(stats, kRowArticulations);
            CountFound(stats, kRowArticulations);
        }
        previous = number;
    }
}

void WriteMeasureExpressions(HostContext context, ExportStatistics* stats,
                             const uint8_t* measureRecord, int16_t measure) {
    if ((MeasureFlags(measureRecord) & MEASURE_FLAG_EXPRESSIONS) == 0) return;
    LogText("Measure with a score expression to be moved on the first figure \n");
    uint16_t key[2] = {(uint16_t)measure, 0};
    uint8_t record[MEASURE_EXPRESSION_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_MEASURE_EXPRESSION, key, 1, incident, record, sizeof record);
         ++incident) {
        int16_t definition = LeGetS16(record, MEASURE_EXPRESSION_OFF_DEFINITION);
        uint16_t flags = LeGetU16(record, MEASURE_EXPRESSION_OFF_FLAGS);

        if (flags == 0) WriteTextAnchorage(context, stats, definition, kScoreExpressionLogs);
        if (flags & MEASURE_EXPRESSION_FLAG_SHAPE) WriteShapeAnchorage(context, stats, definition);
        if (flags & MEASURE_EXPRESSION_FLAG_ONE_STAFF) {
            LogPrintf("Score/Measure Expression Single Staff Only %x \n", (unsigned)flags);
            WriteTextAnchorage(context, stats, definition, kStaffOnlyExpressionLogs);
        }
    }
}
