/*
 * Prints a plain-text summary of a document straight from its binary records: staves, then
 * measures, then the entries of each filled frame. The print functions look records up through
 * FindRecord and read their 16-bit fields through Word, which turns an absent record or field into
 * 0, so incomplete documents still print. NameText follows a chain of records to reach a staff
 * name, while TimeSignature and KeySignature turn raw numbers into readable text. Everything goes
 * to the stream the caller passes in, and the document is only read.
 */
#include "cli/document_summary.h"

#include <string>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "platform/cp1252.h"

namespace zcli {

namespace {

using zhost::Bytes;
using zhost::Document;

// Record fields read here (the host's offsets).
const unsigned kStaffTopLines = 14, kStaffBottomLines = 16;
// These fields hold the number of a text-spec record, not the text itself; NameText resolves it.
const unsigned kStaffFullName = 30, kStaffShortName = 32;
const unsigned kTextSpecBlock = 0;
const unsigned kMeasureKey = 2, kMeasureBeats = 4, kMeasureBeatDuration = 6;
const unsigned kMeasureFlags = 10;
const int kLayers = 4;

// Names of the barline flag bits of the measure record, in the order they are listed.
struct FlagLabel {
    uint16_t bit;
    const char* label;
};
const FlagLabel kMeasureFlagLabels[] = {
    {0x0008, "start-repeat"},
    {0x0004, "end-repeat"},
    {0x0002, "ending"},
    {0x0001, "repeat-texts"},
};

// Looks up a record by its tag and its first two key words; the other two are 0 for the records
// read here.
const Bytes* FindRecord(const Document& document, uint32_t tag, uint16_t w0, uint16_t w1) {
    const uint16_t words[4] = {w0, w1, 0, 0};
    return document.find(zhost::MakeKey(tag, words));
}

uint16_t Word(const Bytes* record, unsigned offset) {
    // A missing record and one too short for the field both read as 0, so callers can pass the
    // result of FindRecord on without checking it. A field at offset 10 needs at least 12 bytes.
    if (record == nullptr || record->size() < offset + 2) return 0;
    return LeGetU16(record->data(), offset);
}

// The text of a name, through its text-spec record and text block, without the leading
// format commands ("^font(...)" and the like), as UTF-8.
std::string NameText(const Document& document, uint16_t textNumber) {
    // Number 0 means no name. A break further along the chain gives an empty name as well, not an
    // error.
    if (textNumber == 0) return std::string();
    const Bytes* textSpec = FindRecord(document, TAG_TEXT_SPEC, textNumber, 0);
    if (textSpec == nullptr) return std::string();
    const Bytes* block = FindRecord(document, TAG_TEXT_BLOCK, Word(textSpec, kTextSpecBlock), 0);
    if (block == nullptr) return std::string();
    std::string text(block->begin(), block->end());
    // The text ends at the first zero byte. Cutting there before the scan below keeps a closing
    // parenthesis in leftover bytes from being taken for the end of a command.
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    size_t at = 0;
    // Each pass skips one leading command: in "^font(X)^size(12)Flute" at goes from 0 to 8 to 17,
    // leaving "Flute". A command without a closing parenthesis stops the scan and stays in the
    // name, as do commands after the first plain character.
    while (at < text.size() && text[at] == '^') {
        size_t close = text.find(')', at);
        if (close == std::string::npos) break;
        at = close + 1;
    }
    return zhost::Cp1252ToUtf8(text.substr(at));
}

void PrintStaves(const Document& document, FILE* out) {
    const std::vector<int16_t>& slots = document.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Bytes* staff = FindRecord(document, TAG_STAFF, (uint16_t)slots[i], 0);
        int top = (int16_t)Word(staff, kStaffTopLines);
        // The bottom line count is used only when the top one is 0; a staff without a record shows
        // 0 lines.
        int lines = top != 0 ? top : (int16_t)Word(staff, kStaffBottomLines);
        fprintf(out, "  slot %zu: staff %d, %d lines, name \"%s\", short name \"%s\"\n", i + 1,
                slots[i], lines, NameText(document, Word(staff, kStaffFullName)).c_str(),
                NameText(document, Word(staff, kStaffShortName)).c_str());
    }
}

// "4/4": the beat duration as a note value when it is a plain one, else "beats x units".
std::string TimeSignature(int beats, int beatDuration) {
    // With 1024 per quarter a whole note is 4096, so a duration of 512 gives 4096 / 512 = 8, as in
    // "6/8". A dotted quarter, 1536, does not divide 4096 and prints as "2 x 1536". The test for a
    // positive value comes first to avoid dividing by zero.
    if (beatDuration > 0 && 4096 % beatDuration == 0)
        return std::to_string(beats) + "/" + std::to_string(4096 / beatDuration);
    return std::to_string(beats) + " x " + std::to_string(beatDuration);
}

// "2 sharps major", "3 flats minor", or the raw value of a non-standard key.
std::string KeySignature(uint16_t key) {
    if (key > 0x3FFF) return "non-standard " + std::to_string(key);
    // The low byte is a signed count, sharps above zero and flats below, and the high byte is the
    // mode. For 0x01FD the low byte 0xFD reads as -3 and the mode is 1, giving "3 flats minor".
    int count = (int8_t)(key & 0xFF);
    int mode = key >> 8;
    std::string text = count == 0 ? std::string("no accidentals")
                                  : std::to_string(count > 0 ? count : -count) +
                                        (count > 0 ? " sharp" : " flat") +
                                        ((count == 1 || count == -1) ? "" : "s");
    const char* modeName = mode == 0 ? " major" : mode == 1 ? " minor" : " other mode";
    return text + modeName;
}

void PrintMeasures(const Document& document, FILE* out) {
    for (int m = 1; m <= document.measureCount(); ++m) {
        const Bytes* measure = FindRecord(document, TAG_MEASURE, (uint16_t)m, 0);
        uint16_t flags = Word(measure, kMeasureFlags);
        // The barline number is bits 4 to 7 of the flags: 0x0018 prints barline 1 and, from bit
        // 0x0008, the label "start-repeat".
        fprintf(out, "  measure %d: time %s, key %s, barline %d, flags 0x%04X", m,
                TimeSignature((int16_t)Word(measure, kMeasureBeats),
                              (int16_t)Word(measure, kMeasureBeatDuration)).c_str(),
                KeySignature(Word(measure, kMeasureKey)).c_str(), (flags >> 4) & 0xF, flags);
        for (const FlagLabel& f : kMeasureFlagLabels)
            if (flags & f.bit) fprintf(out, " %s", f.label);
        fputc('\n', out);
    }
}

// One entry: duration, then "rest" or the notes as displacement with alteration, e.g.
// "1024(0 2+1)"; grace entries are marked with "g".
void PrintEntry(const uint8_t* entry, FILE* out) {
    uint32_t flags = EntryFlags(entry);
    fprintf(out, " %s%d(", (flags & ENTRY_FLAG_GRACE) ? "g" : "", EntryDuration(entry));
    if (!(flags & ENTRY_FLAG_NOTE)) {
        fputs("rest", out);
    } else {
        int notes = EntryReadableNotes(entry);
        for (int i = 0; i < notes; ++i) {
            const uint8_t* note = EntryNoteConst(entry, i);
            fprintf(out, "%s%d", i ? " " : "", NoteDisplacement(note));
            int alteration = NoteAlteration(note);
            // The forced sign separates the alteration from the displacement: 2 lowered by one
            // prints as "2-1", while an unaltered note shows its displacement alone.
            if (alteration != 0) fprintf(out, "%+d", alteration);
        }
    }
    fputc(')', out);
}

void PrintFrames(const Document& document, FILE* out) {
    const std::vector<int16_t>& slots = document.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        for (int m = 1; m <= document.measureCount(); ++m) {
            for (int layer = 1; layer <= kLayers; ++layer) {
                const Bytes* frame = document.frame(slots[i], m, layer);
                // An absent frame, or one too short for a single entry, prints no line at all.
                if (frame == nullptr || frame->size() < ENTRY_RECORD_SIZE) continue;
                fprintf(out, "  slot %zu measure %d layer %d:", i + 1, m, layer);
                // The frame is a run of fixed-size records. The bound admits whole records only,
                // so trailing bytes that do not fill one are left out.
                for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size(); at += ENTRY_RECORD_SIZE)
                    PrintEntry(frame->data() + at, out);
                fputc('\n', out);
            }
        }
    }
}

}  // namespace

void PrintDocumentSummary(const Document& document, FILE* out) {
    fprintf(out, "%zu staves, %d measures\n", document.slots().size(), document.measureCount());
    fputs("staves:\n", out);
    PrintStaves(document, out);
    fputs("measures:\n", out);
    PrintMeasures(document, out);
    fputs("entries (duration, 1024 per quarter, then the note displacements with alterations):\n", out);
    PrintFrames(document, out);
}

}  // namespace zcli
