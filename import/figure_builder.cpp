// Figures: notes, rests, chords with their chord notes, and the accidentals and dots that
// change the figure just built. Each element is one round trip with the host: get the
// document region, load the entry frame, change it, save it, release it.
#include "import/figure_builder.h"

#include <cstring>
#include <utility>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "import/accidental_memory.h"
#include "import/clef_key_tables.h"
#include "import/document_region.h"
#include "import/element_handlers.h"
#include "import/import_state.h"
#include "import/unbuilt_symbols.h"
#include "import/report_log.h"

namespace {

// The chord being built has had a chord note that did not fit the entry: its report is made
// once per chord.
bool gChordOverflowReported = false;
// The last note element was not added, so an accidental after it has no note to go to.
bool gLastNoteDropped = false;
// The last note, rest or chord was not built, so its chord notes, accidentals and dots have
// no entry to go to: the entry before it is not theirs.
bool gLastFigureDropped = false;
// The figure built last has had an accidental. Together with the identity of the last
// accidental note this tells a note's further accidental from the first one of another note
// that happens to share its identity (documents without figure IDs).
bool gAccidentalOnLastFigure = false;

}  // namespace

// The last figure's fate runs on from document to document, as the last figure itself does:
// what reads either reaches only the last entry of the document's own staff.
void ClearLastAccidentalNote() { ForgetAlterations(); }

// --- frames -------------------------------------------------------------------------------------

namespace {

// The frame of (staff in the last slot, measure, layer); layer is 1-based here and 0-based for
// the host. Null when the host has none.
HostEntryFrame* LoadFrame(int16_t measure, int16_t layer) {
    SelectionRegion region = DocumentRegion();
    return HostLoadEntryFrame(region.endContext, region.endSlot, measure, (int16_t)(layer - 1), 1,
                              HOST_INTERFACE_VERSION);
}

void SaveAndRelease(HostEntryFrame* frame) {
    HostSaveEntryFrame(frame, HOST_INTERFACE_VERSION);
    HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
}

uint8_t* LastEntry(HostEntryFrame* frame) {
    if (frame->entries == nullptr || frame->count <= 0) return nullptr;
    return FrameEntry(frame->entries, frame->count - 1);
}

// Appends a blank entry; null when the host refused.
uint8_t* AppendEntry(HostEntryFrame* frame) {
    int16_t count = frame->count < 0 ? 0 : frame->count;
    if (!HostInsertEntries(frame, count, 1, HOST_INTERFACE_VERSION)) return nullptr;
    return LastEntry(frame);
}

// Loads the frame and appends one blank entry to it; null, holding no frame, when the host has
// no frame or refuses the entry, and `result` tells which.
HostEntryFrame* LoadFrameWithNewEntry(int16_t measure, int16_t layer, uint8_t** entry,
                                      FigureResult* result) {
    HostEntryFrame* frame = LoadFrame(measure, layer);
    *result = kFigureNoFrame;
    if (frame == nullptr) return nullptr;
    *entry = AppendEntry(frame);
    if (*entry == nullptr) {
        *result = kFigureRefused;
        HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
        return nullptr;
    }
    *result = kFigureBuilt;
    return frame;
}

// Appends a note record to the entry; null when the entry has room for no more.
uint8_t* AppendNote(uint8_t* entry) {
    int16_t count = EntryNoteCount(entry);
    if (count < 0 || count >= ENTRY_MAX_NOTES) return nullptr;
    SetEntryNoteCount(entry, (int16_t)(count + 1));
    uint8_t* note = EntryNote(entry, count);
    SetNoteFlags(note, NOTE_FLAG_IMPORTED);
    return note;
}

// The note of the entry whose displacement is `pitch` (the last of them); -1 when none is.
int FindNoteOfPitch(const uint8_t* entry, int32_t pitch) {
    int found = -1;
    for (int i = 0; i < EntryReadableNotes(entry); ++i)
        if (NoteDisplacement(EntryNoteConst(entry, i)) == pitch) found = i;
    return found;
}

// HEIGHT counts steps up from the bottom staff line; the displacement counts from the tonic
// at middle C. The "+ 2" puts the treble clef's bottom line (E) two steps above its C.
// Worked out in 64 bits: any 32-bit HEIGHT gives a displacement, which is then checked.
int64_t NoteDisplacementOf(int32_t height, int32_t clef, int32_t keyCode) {
    return (int64_t)height + 2 - (ClefOffset(clef) + TonicStep(keyCode));
}

// A rest's position has no "+ 2": its offset per duration already places it.
int64_t RestDisplacementOf(int32_t height, int duration, int32_t clef, int32_t keyCode) {
    return (int64_t)height + RestOffset(duration) - (ClefOffset(clef) + TonicStep(keyCode));
}

// The note record holds a 16-bit displacement.
bool DisplacementFits(int64_t displacement) {
    return displacement >= INT16_MIN && displacement <= INT16_MAX;
}

// Notehead records need the entry number and note ID that the host gives a new entry and
// note when the frame is saved, so the frame is loaded again for them.
void WriteNotehead(int16_t measure, int16_t layer, int glyph) {
    HostEntryFrame* frame = LoadFrame(measure, layer);
    if (frame == nullptr) return;
    uint8_t* entry = LastEntry(frame);
    int index = entry ? FindNoteOfPitch(entry, gImport.reader.lastPitch) : -1;
    uint16_t noteId = index >= 0 ? NoteId(EntryNote(entry, index)) : 0;
    if (noteId != 0) {
        SetEntryFlags(entry, EntryFlags(entry) | ENTRY_FLAG_NOTEHEAD);
        uint16_t key[3];
        KeyPutEntryNumber(key, EntryNumber(entry));
        key[2] = (uint16_t)(noteId - 1);
        uint8_t record[NOTEHEAD_RECORD_SIZE];
        std::memset(record, 0, sizeof record);
        LeSetU16(record, NOTEHEAD_OFF_NOTE_ID, noteId);
        LeSetU16(record, NOTEHEAD_OFF_WORD2, 100);
        LeSetU16(record, NOTEHEAD_OFF_WORD4, 0);
        LeSetU16(record, NOTEHEAD_OFF_WORD6, 0);
        LeSetU16(record, NOTEHEAD_OFF_GLYPH, (uint16_t)glyph);
        HostSaveRecord(TAG_NOTEHEAD, key, record, sizeof record, HOST_INTERFACE_VERSION);
    }
    SaveAndRelease(frame);
}

// --- builders --------------------------------------------------------------------------------------

uint32_t NoteEntryFlags(bool stemUp, uint32_t status) {
    return ENTRY_FLAG_IMPORTED | ENTRY_FLAG_NOTE | ENTRY_FLAG_STEM_FROZEN |
           (stemUp ? ENTRY_FLAG_STEM_UP : 0u) | status;
}

// A new note starts with the alteration an earlier note of its pitch got in this measure's
// layer, and takes the key signature's otherwise.
void PlaceNote(uint8_t* note, int16_t displacement, int32_t keyCode) {
    SetNoteDisplacement(note, displacement);
    SetNoteAlteration(note, RememberedAlteration(displacement, keyCode));
    gImport.reader.lastPitch = displacement;
    gLastNoteDropped = false;
    gAccidentalOnLastFigure = false;
}

}  // namespace

FigureResult AddNote(int16_t figureId, int duration, bool stemUp, int32_t height, int32_t clef,
                     int32_t keyCode, uint32_t status, int glyph, int16_t measure, int16_t layer) {
    uint8_t* entry = nullptr;
    FigureResult result;
    HostEntryFrame* frame = LoadFrameWithNewEntry(measure, layer, &entry, &result);
    gLastFigureDropped = frame == nullptr;
    if (frame == nullptr) return result;
    SetEntryDuration(entry, (int16_t)duration);
    SetEntryFlags(entry, NoteEntryFlags(stemUp, status));
    uint8_t* note = AppendNote(entry);
    if (note != nullptr)
        PlaceNote(note, (int16_t)NoteDisplacementOf(height, clef, keyCode), keyCode);
    gImport.reader.lastFigureId = figureId;
    gImport.reader.lastNoteIndex = 1;
    SaveAndRelease(frame);
    if (note != nullptr && glyph != kGlyphNone) WriteNotehead(measure, layer, glyph);
    return result;
}

FigureResult AddRest(int16_t figureId, int duration, int32_t height, int16_t measure, int16_t layer,
                     int32_t clef, int32_t keyCode, uint32_t status) {
    uint8_t* entry = nullptr;
    FigureResult result;
    HostEntryFrame* frame = LoadFrameWithNewEntry(measure, layer, &entry, &result);
    gLastFigureDropped = frame == nullptr;
    if (frame == nullptr) return result;
    SetEntryDuration(entry, (int16_t)duration);
    SetEntryFlags(entry, ENTRY_FLAG_IMPORTED | status);
    uint8_t* note = AppendNote(entry);
    if (note != nullptr)
        SetNoteDisplacement(note, (int16_t)RestDisplacementOf(height, duration, clef, keyCode));
    gImport.reader.lastFigureId = figureId;
    gImport.reader.lastNoteIndex = 1;
    gLastNoteDropped = false;
    gAccidentalOnLastFigure = false;
    SaveAndRelease(frame);
    return result;
}

FigureResult AddChord(int16_t figureId, int duration, bool stemUp, int16_t measure, int16_t layer,
                      uint32_t status) {
    uint8_t* entry = nullptr;
    FigureResult result;
    HostEntryFrame* frame = LoadFrameWithNewEntry(measure, layer, &entry, &result);
    gLastFigureDropped = frame == nullptr;
    if (frame == nullptr) return result;
    SetEntryDuration(entry, (int16_t)duration);
    SetEntryFlags(entry, NoteEntryFlags(stemUp, status));
    gImport.reader.lastFigureId = figureId;
    gAccidentalOnLastFigure = false;
    SaveAndRelease(frame);
    return result;
}

void AddChordNote(int16_t noteId, int32_t height, int32_t clef, int32_t keyCode, int16_t measure,
                  int16_t layer, int glyph) {
    if (gLastFigureDropped) return;
    HostEntryFrame* frame = LoadFrame(measure, layer);
    if (frame == nullptr) return;
    uint8_t* entry = LastEntry(frame);
    if (entry == nullptr) {
        HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
        return;
    }
    uint8_t* note = AppendNote(entry);
    if (note == nullptr) {
        // The host keeps at most 12 notes in an entry.
        if (!gChordOverflowReported)
            ReportLog("Error: too many notes in chord %d of layer %d of measure %d \n",
                      gImport.reader.lastFigureId, gImport.reader.currentLayer,
                      gImport.document.currentMeasure);
        gChordOverflowReported = true;
        gLastNoteDropped = true;
        HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
        return;
    }
    PlaceNote(note, (int16_t)NoteDisplacementOf(height, clef, keyCode), keyCode);
    gImport.reader.lastNoteIndex = noteId;
    SaveAndRelease(frame);
    if (glyph != kGlyphNone) WriteNotehead(measure, layer, glyph);
}

void SetAccidental(AccidentalKind kind, bool inParentheses, int16_t measure, int16_t layer,
                   int32_t keyCode, int32_t) {
    if (gLastNoteDropped || gLastFigureDropped) return;
    HostEntryFrame* frame = LoadFrame(measure, layer);
    if (frame == nullptr) return;
    uint8_t* entry = LastEntry(frame);
    int index = entry ? FindNoteOfPitch(entry, gImport.reader.lastPitch) : -1;
    if (index < 0) {
        SaveAndRelease(frame);
        return;
    }
    uint8_t* note = EntryNote(entry, index);
    int displacement = NoteDisplacement(note);
    int keyAlteration = KeyAlteration(keyCode, PitchLetter(displacement, keyCode));
    // The accidental is absolute: the first one on a note starts from the natural letter and
    // takes the key signature out; a further one on the same note adds to it.
    bool sameNote = gAccidentalOnLastFigure &&
                    gImport.reader.lastFigureId == gImport.document.accidentalFigureId &&
                    gImport.reader.lastNoteIndex == gImport.document.accidentalNoteIndex &&
                    measure == gImport.document.accidentalMeasure &&
                    layer == gImport.document.accidentalLayer;
    int alteration = sameNote ? NoteAlteration(note) + AccidentalSemitones(kind)
                              : AccidentalSemitones(kind) - keyAlteration;
    SetNoteAlteration(note, (int16_t)alteration);
    RememberAlteration(displacement, keyCode, (int16_t)alteration);
    gImport.document.accidentalFigureId = gImport.reader.lastFigureId;
    gImport.document.accidentalNoteIndex = gImport.reader.lastNoteIndex;
    gImport.document.accidentalMeasure = measure;
    gImport.document.accidentalLayer = layer;
    gAccidentalOnLastFigure = true;
    uint32_t flags = NoteFlags(note) | NOTE_FLAG_ACC_SHOWN;
    if (inParentheses) flags |= NOTE_FLAG_ACC_PARENTHESES;
    SetNoteFlags(note, flags);
    SaveAndRelease(frame);
}

// Each dot adds half of the previous part, taken from the undotted value.
void AddDots(int dots, int16_t measure, int16_t layer) {
    if (dots <= 0 || gLastFigureDropped) return;  // nothing a dot count can mean, or no figure
    HostEntryFrame* frame = LoadFrame(measure, layer);
    if (frame == nullptr) return;
    uint8_t* entry = LastEntry(frame);
    if (entry != nullptr) {
        int d = EntryDuration(entry);
        int dotted = d + d / 2;
        if (dots >= 2) dotted += d / 4;
        if (dots >= 3) dotted += d / 8;
        // A value beyond the 16-bit duration (dots on dots) would wrap: keep the entry's.
        if (dotted <= INT16_MAX) SetEntryDuration(entry, (int16_t)dotted);
    }
    SaveAndRelease(frame);
}

// --- handlers -------------------------------------------------------------------------------------

namespace {

// How a figure element is named in the reports and in the log lines.
struct FigureNaming {
    const char* element;
    const char* logName;
};
constexpr FigureNaming kNoteNaming = {"note", "note"};
constexpr FigureNaming kRestNaming = {"rest", "rest"};
constexpr FigureNaming kChordNaming = {"chord", "chord"};
constexpr FigureNaming kChordNoteNaming = {"chordnote", "chord note"};

// Host units of a DURATION text, or `fallback` after a report.
int DurationOf(const char* text, bool isRest, int fallback, const FigureNaming& naming,
               int16_t id) {
    int duration = FigureDuration(text, isRest);
    if (duration != 0) return duration;
    ReportNotImplemented(naming.element, "DURATION", text);
    ReportLog("Error: unknown duration value for %s %d of layer %d of measure %d \n",
              naming.logName, id, gImport.reader.currentLayer, gImport.document.currentMeasure);
    return fallback;
}

struct StatusRow {
    const char* name;
    uint32_t flags;
};
constexpr StatusRow kStatuses[] = {
    {"", kStatusNormal},
    {"NORMAL", kStatusNormal},
    {"GRACED", ENTRY_FLAG_GRACE},
    {"HIDDEN", ENTRY_FLAG_HIDDEN},
};

uint32_t StatusOf(const xercesc::AttributeList& attributes, const FigureNaming& naming,
                  int16_t id) {
    LatinText status = AttributeText(attributes, "STATUS");
    for (const StatusRow& row : kStatuses)
        if (status.equals(row.name)) return row.flags;
    ReportNotImplemented(naming.element, "STATUS", status.c_str());
    ReportLog("Error: unknown status type for %s %d of layer %d of measure %d \n", naming.logName,
              id, gImport.reader.currentLayer, gImport.document.currentMeasure);
    return kStatusNormal;
}

// Glyph code of the figure's HEAD for a figure of `duration` units; kGlyphNone for the
// ordinary head.
int GlyphOf(const xercesc::AttributeList& attributes, int duration, const FigureNaming& naming,
            int16_t id) {
    LatinText head = AttributeText(attributes, "HEAD");
    bool known = true, alphanumeric = false;
    int glyph = NoteheadGlyph(head.c_str(), duration, &known, &alphanumeric);
    if (!known) {
        ReportNotImplemented("notehead", "TYPE", head.c_str());
        ReportLog("Error: unknown note head type for a note of layer %d of measure %d \n",
                  gImport.reader.currentLayer, gImport.document.currentMeasure);
    } else if (alphanumeric) {
        LatinText digit = AttributeText(attributes, "HEAD_ALPHANUM");
        glyph = AlphanumGlyph(digit.c_str(), &known);
        if (!known) {
            ReportNotImplemented(naming.element, "HEAD", digit.c_str());
            ReportLog(
                "Error: unknown alphanumeric note head type for %s %d of layer %d of "
                "measure %d \n",
                naming.logName, id, gImport.reader.currentLayer, gImport.document.currentMeasure);
        }
    }
    return glyph;
}

// --- figures not built ----------------------------------------------------------------------

constexpr int kHostLayers = 4;

void CountDropped(ScoreReader& reader, FigureDrop kind) {
    ScoreReader::DroppedFigures& dropped = reader.dropped[kind];
    if (dropped.count == 0) {
        dropped.measure = gImport.document.currentMeasure;
        dropped.layer = gImport.reader.currentLayer;
    }
    if (dropped.count < INT32_MAX) ++dropped.count;
}

// Whether the current layer is one of the layers 1 to 4 the host has. Figures go into the
// layer the last layer element named, wherever they stand: after its end tag, after an
// empty layer element, or before the first layer element of a later document. A figure
// outside the host's layers is counted when `count` is set; the parts of a figure (chord
// notes, accidentals, dots) went with their figure.
bool InHostLayer(ScoreReader& reader, bool count) {
    if (gImport.reader.currentLayer >= 1 && gImport.reader.currentLayer <= kHostLayers) return true;
    if (count) CountDropped(reader, kDropLayerNumber);
    gLastFigureDropped = true;
    return false;
}

// Counts a figure the host refused for a full layer.
void CountRefused(ScoreReader& reader, FigureResult result) {
    if (result == kFigureRefused) CountDropped(reader, kDropLayerFull);
}

// A figure whose displacement the note record cannot hold is reported and not built; its ID
// still stands for the last figure, so that nothing after it takes the figure before.
bool HeightFits(int64_t displacement, const xercesc::AttributeList& attributes,
                const FigureNaming& naming, int16_t id) {
    if (DisplacementFits(displacement)) return true;
    ReportNotImplemented(naming.element, "HEIGHT", AttributeText(attributes, "HEIGHT").c_str());
    ReportLog("Error: height out of range for %s %d of layer %d of measure %d \n", naming.logName,
              id, gImport.reader.currentLayer, gImport.document.currentMeasure);
    return false;
}

void DropFigure(int16_t id) {
    gImport.reader.lastFigureId = id;
    gImport.reader.lastNoteIndex = 1;
    gLastFigureDropped = true;
    gLastNoteDropped = true;
}

struct DropMessage {
    FigureDrop kind;
    const char* alert;  // followed by the count
    const char* log;    // "Error: " this, the count, and where the first one was
};
constexpr DropMessage kDropMessages[] = {
    {kDropLayerNumber, "Figures in a layer other than 1 to 4, skipped: ",
     "figures in a layer other than 1 to 4, skipped: "},
    {kDropLayerFull, "Figures past the 32767 a layer holds, skipped: ",
     "figures past the 32767 a layer holds, skipped: "},
};

}  // namespace

void ReportDroppedFigures(ScoreReader& reader) {
    for (const DropMessage& message : kDropMessages) {
        ScoreReader::DroppedFigures& dropped = reader.dropped[message.kind];
        if (dropped.count == 0) continue;
        char alert[96];
        snprintf(alert, sizeof alert, "%s%d ", message.alert, dropped.count);
        ShowAlertText(alert);
        ReportLog("Error: %s%d, the first in layer %d of measure %d \n", message.log, dropped.count,
                  dropped.layer, dropped.measure);
        dropped.count = 0;
    }
}

// --- figure handlers ---------------------------------------------------------------------------

void StartNote(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    if (!InHostLayer(reader, true)) return;
    LatinText durationText = AttributeText(attributes, "DURATION");
    int16_t id = (int16_t)AttributeNumber(attributes, "ID");
    bool stemUp = AttributeText(attributes, "STEM").equals("UP");
    int32_t height = AttributeNumber(attributes, "HEIGHT");
    int duration = DurationOf(durationText.c_str(), false, kDurationQuarter, kNoteNaming, id);
    int glyph = GlyphOf(attributes, duration, kNoteNaming, id);
    uint32_t status = StatusOf(attributes, kNoteNaming, id);
    CountSmallFigure(attributes);
    gChordOverflowReported = false;
    if (!HeightFits(
            NoteDisplacementOf(height, gImport.reader.currentClef, gImport.reader.currentKey),
            attributes, kNoteNaming, id)) {
        DropFigure(id);
        return;
    }
    CountRefused(reader, AddNote(id, duration, stemUp, height, gImport.reader.currentClef,
                                 gImport.reader.currentKey, status, glyph,
                                 gImport.document.currentMeasure, gImport.reader.currentLayer));
}

void StartRest(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    if (!InHostLayer(reader, true)) return;
    LatinText durationText = AttributeText(attributes, "DURATION");
    int16_t id = (int16_t)AttributeNumber(attributes, "ID");
    int32_t height = AttributeNumber(attributes, "HEIGHT");
    int duration = DurationOf(durationText.c_str(), true, kDurationWhole, kRestNaming, id);
    uint32_t status = StatusOf(attributes, kRestNaming, id);
    CountSmallFigure(attributes);
    gChordOverflowReported = false;
    if (!HeightFits(RestDisplacementOf(height, duration, gImport.reader.currentClef,
                                       gImport.reader.currentKey),
                    attributes, kRestNaming, id)) {
        DropFigure(id);
        return;
    }
    CountRefused(reader, AddRest(id, duration, height, gImport.document.currentMeasure,
                                 gImport.reader.currentLayer, gImport.reader.currentClef,
                                 gImport.reader.currentKey, status));
}

void StartChord(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    if (!InHostLayer(reader, true)) return;
    int16_t id = (int16_t)AttributeNumber(attributes, "ID");
    bool stemUp = AttributeText(attributes, "STEM").equals("UP");
    LatinText durationText = AttributeText(attributes, "DURATION");
    int duration = DurationOf(durationText.c_str(), false, kDurationQuarter, kChordNaming, id);
    // The chord notes choose their heads by the chord's duration text.
    delete reader.openChordDuration;
    reader.openChordDuration = new LatinText(std::move(durationText));
    uint32_t status = StatusOf(attributes, kChordNaming, id);
    CountSmallFigure(attributes);
    gChordOverflowReported = false;
    CountRefused(reader, AddChord(id, duration, stemUp, gImport.document.currentMeasure,
                                  gImport.reader.currentLayer, status));
}

void EndChord(ScoreReader& reader) {
    delete reader.openChordDuration;
    reader.openChordDuration = nullptr;
}

void StartChordNote(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    if (!InHostLayer(reader, false) || gLastFigureDropped) return;
    int16_t id = (int16_t)AttributeNumber(attributes, "ID");
    int32_t height = AttributeNumber(attributes, "HEIGHT");
    // Outside a chord there is no chord duration: it reads as empty, like an absent one.
    const char* chordDuration = reader.openChordDuration ? reader.openChordDuration->c_str() : "";
    int duration = DurationOf(chordDuration, false, kDurationQuarter, kChordNoteNaming, id);
    int glyph = GlyphOf(attributes, duration, kChordNoteNaming, id);
    if (!HeightFits(
            NoteDisplacementOf(height, gImport.reader.currentClef, gImport.reader.currentKey),
            attributes, kChordNoteNaming, id)) {
        // The chord stays; an accidental after this note has no note to go to.
        gLastNoteDropped = true;
        return;
    }
    AddChordNote(id, height, gImport.reader.currentClef, gImport.reader.currentKey,
                 gImport.document.currentMeasure, gImport.reader.currentLayer, glyph);
}

void ReportUnknownAccidental(const char* value) {
    ReportNotImplemented("accidental", "TYPE", value);
    ReportLog("Error: unknown accidental type for a note of layer %d of measure %d \n",
              gImport.reader.currentLayer, gImport.document.currentMeasure);
}

void StartAccidental(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    if (!InHostLayer(reader, false) || gLastFigureDropped) return;
    LatinText type = AttributeText(attributes, "TYPE");
    bool inParentheses = AttributeText(attributes, "ROUNDBRACKET").equals("YES");
    AccidentalKind kind = FindAccidentalKind(type.c_str());
    if (kind == kNoAccidental) {
        ReportUnknownAccidental(type.c_str());
        return;
    }
    SetAccidental(kind, inParentheses, gImport.document.currentMeasure, gImport.reader.currentLayer,
                  gImport.reader.currentKey, gImport.reader.currentClef);
}

namespace {

constexpr int kMaxDots = 3;

}  // namespace

void StartAugmentation(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    if (!InHostLayer(reader, false) || gLastFigureDropped) return;
    LatinText text = AttributeText(attributes, "DOTS");
    int dots = TextNumber(text.c_str());
    if (dots > kMaxDots) {
        ReportNotImplemented("augmentation", "DOTS", text.c_str());
        ReportLog("Error: unknown augmentation value for a note of layer %d of measure %d \n",
                  gImport.reader.currentLayer, gImport.document.currentMeasure);
        dots = kMaxDots;
    }
    AddDots(dots, gImport.document.currentMeasure, gImport.reader.currentLayer);
}

// Beams are drawn by the host from the stems; nothing of them is built.
void StartBeam(ScoreReader&, const xercesc::AttributeList&) {}

// Clef and key changes inside a layer are validated only: the notes after them keep the clef
// and key of the measure header.
void StartChangeClef(ScoreReader&, const xercesc::AttributeList& attributes) {
    LookUpClefName(AttributeText(attributes, "TYPE").c_str());
}

void StartChangeKeySignature(ScoreReader&, const xercesc::AttributeList& attributes) {
    LookUpKeyName(AttributeText(attributes, "TYPE").c_str());
}
