// The figure writer: one layer of one measure, entry by entry, as notes, chords and rests.
// Everything attached to an entry (ties, tuplets, slurs, expressions, articulations, chord
// symbols, lyrics) is written inside the figure's element, so the attachment steps run
// between the figure's start tag and its closing tag, in a fixed order.
#include "export/figure_writer.h"
#include "export/export_state.h"
#include "export/attached_symbols.h"
#include "export/export_output.h"
#include "export/horizontals.h"
#include "export/text_export.h"
#include "export/tuplets_and_slurs.h"
#include "export/figure_parts.h"
#include "format/vocabulary.h"
#include "host/entry_records.h"

namespace {

struct FlagLine {
    uint32_t flag;
    const char* text;
};

// Stem and placement flags that are only logged, in their log order (after the stem tail
// and frozen-stem lines).
constexpr FlagLine kStemLogLines[] = {
    {ENTRY_FLAG_REVERSE_UP_STEMS, "Note: impose to reverse all up stems \n"},
    {ENTRY_FLAG_REVERSE_DOWN_STEMS, "Note: impose to reverse all down stems \n"},
    {ENTRY_FLAG_DOUBLE_STEM, "Note: mask to double stemming ?? \n"},
    {ENTRY_FLAG_SPLIT_STEMS, "Note: mask to split bit stems ?? \n"},
    {ENTRY_FLAG_CROSS_STAFF_UP, "Note: cross-stave upward placement ?? \n"},
    {ENTRY_FLAG_CROSS_STAFF_DOWN, "Note: cross-stave downward placement ?? \n"},
};

// Note flags that are only logged, in their log order. Tie ends are found by the tie
// bookkeeping, not by this bit.
constexpr FlagLine kNoteLogLines[] = {
    {NOTE_FLAG_CROSS_STAFF, "Note acrossing the staff, multisatff\n"},
    {NOTE_FLAG_DIVIDING_STEM, "Note with dividing stem \n"},
    {NOTE_FLAG_TIE_END, "Nota Tie end in this note\n"},
};

// A rest's staff position by its duration name (index into zorve::kDurationNames); the
// rest's own displacement is not used. A breve rest gets none.
constexpr const char* kRestHeights[] = {"HEIGHT=\"5\"", "HEIGHT=\"5\"", "",
                                        "HEIGHT=\"6\"", "HEIGHT=\"4\"", "HEIGHT=\"1\"",
                                        "HEIGHT=\"2\"", "HEIGHT=\"0\"", "HEIGHT=\"0\"",
                                        "HEIGHT=\"0\"", "HEIGHT=\"0\"", "HEIGHT=\"0\""};
static_assert(sizeof(kRestHeights) / sizeof(kRestHeights[0]) ==
                  sizeof(zorve::kDurationNames) / sizeof(zorve::kDurationNames[0]),
              "one rest height per duration name");

void LogFlagLines(const FlagLine* lines, int count, uint32_t flags) {
    for (int i = 0; i < count; ++i)
        if (flags & lines[i].flag) LogText(lines[i].text);
}

void AddToBoth(ExportStatistics* stats, int row, int32_t amount) {
    stats->counters[row] += amount;
    stats->counters[kStatRows + row] += amount;
}

int32_t HeightOf(const uint8_t* note) {
    return NoteDisplacement(note) + gExport.staffPositionOffset - 2;
}

const char* SizeText(uint32_t flags) { return (flags & ENTRY_FLAG_GRACE) ? "SIZE=\"SMALL\" " : ""; }

// Writes a note or chord up to its last chord note; returns true when it is a chord.
bool WriteNoteOrChord(ExportStatistics* stats, const uint8_t* entry) {
    uint32_t flags = EntryFlags(entry);
    int count = EntryNoteCount(entry);
    // The record holds 12 notes; a count outside 0..12 must never make us read past it.
    int readable = EntryReadableNotes(entry);
    if (count != readable)
        LogPrintf("WARNING: entry with %d notes, only %d can be read\n", count, readable);

    bool chord = count != 1;
    if (chord)
        LogPrintf("Chord of %d notes -- ", count);
    else
        LogText("Note Single -- ");
    int dots = 0;
    const char* duration = NameDuration(EntryDuration(entry), &dots);

    int32_t id = ++gExport.figureCounter;
    ScorePrintf("<%s ID=\"%d\" DURATION=\"%s\" %s", chord ? "chord" : "note", id, duration,
                SizeText(flags));
    if (flags & ENTRY_FLAG_STEM_UP) {
        LogText("Note with Stem UP\n");
        ScoreText("STEM=\"UP\" ");
    } else {
        LogText("Note with Stem DOWN\n");
        ScoreText("STEM=\"DOWN\" ");
    }
    const char* head = NoteheadText(entry);

    int32_t height = 0;
    if (!chord) {
        const uint8_t* note = EntryNoteConst(entry, 0);
        height = HeightOf(note);
        LogPrintf("Note high %d (%d) \n", height, NoteDisplacement(note));
        ScorePrintf("HEIGHT=\"%d\" %s", height, head);
    }
    ScoreText(">");
    if (!chord && dots > 0) ScorePrintf("<augmentation DOTS=\"%d\"/>", dots);
    AddToBoth(stats, kRowNotes, readable);

    for (int j = 0; j < readable; ++j) {
        const uint8_t* note = EntryNoteConst(entry, j);
        if (chord) {
            height = HeightOf(note);
            LogPrintf("Note high %d \n", height);
            ScorePrintf("<chordnote ID=\"%d\" %s HEIGHT=\"%d\">", j + 1, head, height);
        }
        LogFlagLines(kNoteLogLines, sizeof(kNoteLogLines) / sizeof(kNoteLogLines[0]),
                     NoteFlags(note));
        TieBookkeeping(gExport.measure, gExport.layer, id, chord ? j + 1 : 0, height, chord,
                       NoteFlags(note));
        WriteAccidentals(height, note);
        if (chord) ScoreText("</chordnote>");
    }
    if (chord && dots > 0) ScorePrintf("<augmentation DOTS=\"%d\"/>", dots);
    return chord;
}

void WriteRest(ExportStatistics* stats, const uint8_t* entry) {
    LogText("Pause -- ");
    int dots = 0;
    const char* duration = NameDuration(EntryDuration(entry), &dots);
    int index = zorve::FindName(zorve::kDurationNames, duration);
    const char* height = index >= 0 ? kRestHeights[index] : "";

    int32_t id = ++gExport.figureCounter;
    ScorePrintf("<rest ID=\"%d\" DURATION=\"%s\" %s%s>", id, duration, SizeText(EntryFlags(entry)),
                height);
    if (dots > 0) ScorePrintf("<augmentation DOTS=\"%d\"/>", dots);
    AddToBoth(stats, kRowRests, 1);
}

void LogStemLines(uint32_t flags) {
    if (flags & ENTRY_FLAG_STEM_TAIL) LogText("Note: stem tail \n");
    if (flags & ENTRY_FLAG_STEM_FROZEN) {
        LogText("Note: frozen stem, imposition");
        LogText((flags & ENTRY_FLAG_STEM_UP) ? ": up stem\n" : ": down stem\n");
    }
    LogFlagLines(kStemLogLines, sizeof(kStemLogLines) / sizeof(kStemLogLines[0]), flags);
}

void WriteEntry(HostContext context, ExportStatistics* stats, const uint8_t* entry) {
    uint32_t flags = EntryFlags(entry);
    uint16_t marks = EntryMarks(entry);
    if (flags & ENTRY_FLAG_HIDDEN) LogText("Invisible Figure \n");

    bool rest = (flags & ENTRY_FLAG_NOTE) == 0;
    bool chord = false;
    if (rest)
        WriteRest(stats, entry);
    else
        chord = WriteNoteOrChord(stats, entry);
    int restFlag = rest ? 1 : 0;
    int chordFlag = chord ? 1 : 0;

    if (flags & ENTRY_FLAG_TUPLET_START) StartTuplets(entry, stats);
    if (marks & ENTRY_MARK_IN_TUPLET) ContinueTuplet(entry);
    if (marks & ENTRY_MARK_EXPRESSIONS)
        WriteEntryExpressions(context, stats, entry, restFlag, chordFlag);
    if (marks & ENTRY_MARK_GRACE_SLASH) LogText("Grace note con lo barra, acciaccatura\n");
    if (marks & ENTRY_MARK_SLUR) SlurStep(entry);
    LogStemLines(flags);
    if (flags & ENTRY_FLAG_ARTICULATIONS)
        WriteArticulations(context, stats, entry, restFlag, chordFlag);
    if (flags & ENTRY_FLAG_CHORD_SYMBOLS) WriteChordSymbols(context, stats, entry);
    if (flags & ENTRY_FLAG_LYRICS) CountLyrics(stats, entry);

    ScoreText(rest ? "</rest>" : (chord ? "</chord>" : "</note>"));
}

}  // namespace

void WriteFigures(HostContext context, ExportStatistics* stats, HostEntryFrame* frame,
                  int32_t lowerBound, int32_t upperBound) {
    if (frame == nullptr || frame->entries == nullptr) return;
    for (int i = 0; i < frame->count; ++i) {
        const uint8_t* entry = FrameEntry(frame->entries, i);
        // Every entry leaves a line break in the log, also the ones outside the region.
        LogText("\n");
        int32_t position = EntryPosition(entry);
        if (position < lowerBound || position > upperBound) {
            if (EntryMarks(entry) & ENTRY_MARK_SLUR) SkipSlurMark();
            continue;
        }
        WriteEntry(context, stats, entry);
    }
}

int32_t CountUnwrittenFigures(ExportStatistics* stats, const HostEntryFrame* frame,
                              int32_t lowerBound, int32_t upperBound) {
    if (frame == nullptr || frame->entries == nullptr) return 0;
    int32_t entries = 0;
    for (int i = 0; i < frame->count; ++i) {
        const uint8_t* entry = FrameEntry(frame->entries, i);
        int32_t position = EntryPosition(entry);
        if (position < lowerBound || position > upperBound) continue;
        if (EntryFlags(entry) & ENTRY_FLAG_NOTE)
            stats->counters[kRowNotes] += EntryReadableNotes(entry);
        else
            CountFound(stats, kRowRests);
        ++entries;
    }
    return entries;
}
