// Repeat marks and the closing barline of a measure, from the host's measure record and its
// repeat-text assignments. The same marks go into the part score of every exported staff.
#include "export/barlines.h"

#include <cstring>
#include "export/export_state.h"
#include "export/export_output.h"
#include "format/vocabulary.h"
#include "host/le_access.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

enum RepeatPass { kPassLabels = 1, kPassJumps = 2 };

// The repeat texts the exporter knows. Labels go out in the first pass and jumps in the
// second, so that within a measure every label precedes every jump. Each log format takes
// the target once; the element format takes it when the text shows it.
struct RepeatText {
    int16_t number;
    int pass;
    const char* logFormat;
    const char* elementFormat;
};
constexpr RepeatText kRepeatTexts[] = {
    {1, kPassJumps, "Repeat Text: D.C. al Fine, target %d\n",
     "<jump TYPE=\"TEXT\">D.C. al Fine</jump>"},
    {2, kPassJumps, "Repeat Text: D.C. al Coda, target %d\n",
     "<jump TYPE=\"TEXT\">D.C. al Coda</jump>"},
    {3, kPassJumps, "Repeat Text: D.S. al Fine, target %d\n",
     "<jump TYPE=\"TEXT\">D.S. al Fine</jump>"},
    {4, kPassJumps, "Repeat Text: D.S. al Coda, target %d\n",
     "<jump TYPE=\"TEXT\">D.S. al Coda</jump>"},
    {5, kPassJumps, "Repeat Text: D.S. al %d \n", "<jump TYPE=\"TEXT\">D.S. al %d</jump>"},
    {6, kPassJumps, "Repeat Text: To coda %d \n", "<jump TYPE=\"TEXT\">To coda %d</jump>"},
    {7, kPassJumps, "Repeat Text: Fine, target %d\n", "<jump TYPE=\"TEXT\">Fine</jump>"},
    {8, kPassLabels, "Repeat Text: symbol crossed circle, target %d\n", "<label TYPE=\"CODA\"/>"},
    {9, kPassLabels, "Repeat Text: symbol mirrored S with percentage, target %d\n",
     "<label TYPE=\"SEGNO\"/>"},
    {10, kPassJumps, "Repeat Text: Go To Measure %d \n",
     "<jump TYPE=\"TEXT\">Go To Measure %d</jump>"},
};

const RepeatText* FindRepeatText(int16_t number) {
    for (const RepeatText& text : kRepeatTexts)
        if (text.number == number) return &text;
    return nullptr;
}

using zorve::kBarDouble;
using zorve::kBarEnd;
using zorve::kBarEndRefrain;
using zorve::kBarInvisible;
using zorve::kBarSingle;
using zorve::kBarStartRefrain;
using zorve::kLineDash;
using zorve::kLineSolid;
// A barline written without a LINETYPE.
constexpr int kLineNone = -1;

// Barline kinds (bits 4..7 of the flag word) 1 to 6; 7 to 15 are custom barlines the format
// cannot express.

struct BarlineKind {
    int kind;
    const char* logText;
    int type;      // index into zorve::kBarlineTypes
    int lineType;  // index into zorve::kLineTypes, or kLineNone
};
constexpr BarlineKind kBarlineKinds[] = {
    {1, "Measure with single and standard barline: thin | \n", kBarSingle, kLineNone},
    {2, "Measure with double barline: this | thin | \n", kBarDouble, kLineNone},
    {3, "Measure with single dashed simple standard barline: this dashed | \n", kBarSingle,
     kLineDash},
    {4, "Measure with single solid/big barline: thick | \n", kBarSingle, kLineSolid},
    {5, "Measure with single and final barline: thin | thick | \n", kBarEnd, kLineNone},
    {6, "Measure with partial barline \n", kBarSingle, kLineNone},
};

}  // namespace

void WriteRepeatTexts(int pass, ExportStatistics* stats, const uint8_t* measureRecord,
                      int16_t measure) {
    if ((MeasureFlags(measureRecord) & MEASURE_FLAG_REPEAT_TEXTS) == 0) return;
    uint16_t key[2] = {(uint16_t)measure, 0};
    uint8_t record[REPEAT_TEXT_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_REPEAT_TEXT, key, 1, incident, record, sizeof record); ++incident) {
        int target = LeGetS16(record, REPEAT_TEXT_OFF_TARGET);
        int16_t number = LeGetS16(record, REPEAT_TEXT_OFF_NUMBER);
        const RepeatText* text = FindRepeatText(number);
        if (text == nullptr) {
            LogPrintf("WARNING: Unknown Repeat Text %d, target %d\n", number, target);
            continue;
        }
        if (text->pass != pass) continue;
        LogPrintf(text->logFormat, target);
        ScorePrintf(text->elementFormat, target);
        CountFound(stats, kRowTextRepeats);
        CountSaved(stats, kRowTextRepeats);
    }
}

void WriteBarline(ExportStatistics* stats, const uint8_t* measureRecord, int16_t) {
    uint16_t flags = MeasureFlags(measureRecord);
    int kind = MeasureBarlineKind(flags);
    int type = kBarSingle;
    int lineType = kLineNone;

    if (flags & MEASURE_FLAG_BREAK_REST) LogText("Measure break rest ???? \n");

    // A start or end repeat decides the barline alone; the end repeat wins when both are set.
    if (flags & MEASURE_FLAGS_ANY_REPEAT) {
        LogText("Measure with repeat barline (generico) \n");
        if (flags & MEASURE_FLAG_REPEAT_START) {
            LogText(
                "Measure with barline left start refrain ||: OCCHIO \xE8 iN ritardo di una "
                "battuta \n");
            type = kBarStartRefrain;
            CountFound(stats, kRowRepeats);
            CountSaved(stats, kRowRepeats);
        }
        if (flags & MEASURE_FLAG_REPEAT_END) {
            LogText("Measure with barline right fine ritornello :|| \n");
            type = kBarEndRefrain;
            CountFound(stats, kRowRepeats);
            CountSaved(stats, kRowRepeats);
        }
    }

    if (type == kBarSingle && kind != 0) {
        const BarlineKind* known = nullptr;
        for (const BarlineKind& entry : kBarlineKinds)
            if (entry.kind == kind) known = &entry;
        if (known != nullptr) {
            LogText(known->logText);
            type = known->type;
            lineType = known->lineType;
        } else {
            LogText("WARNING: Measure with an unknown/custom barline \n");
        }
    } else if (type == kBarSingle) {
        LogText("Measure with invisible barline \n");
        type = kBarInvisible;
    }

    if (flags & MEASURE_FLAG_ENDING) {
        LogText("Measure with bar ending, this is not clear\n");
        CountFound(stats, kRowRepeats);
    }

    if (lineType == kLineNone)
        ScorePrintf("<barline TYPE=\"%s\"/>", zorve::kBarlineTypes[type]);
    else
        ScorePrintf("<barline TYPE=\"%s\" LINETYPE=\"%s\"/>", zorve::kBarlineTypes[type],
                    zorve::kLineTypes[lineType]);
}
