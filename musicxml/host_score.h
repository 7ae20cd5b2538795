// A host document as the MusicXML bridge sees it: the host's own numbers (durations, flags,
// displacements, clef and key values, definition numbers) arranged by staff, measure and
// layer, with the records that hang on an entry kept beside it. The MusicXML reader fills
// one and StoreHostScore writes it into a document; LoadHostScore reads one from a document
// for the MusicXML writer. Texts are UTF-8 here and Windows-1252 in the document.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/score_records.h"
#include "platform/document.h"

namespace zmusicxml {

class LostReport;

const int kHostLayers = 4;

struct HostNote {
    int16_t displacement = 0;  // diatonic steps from the key's tonic at middle C
    int16_t alteration = 0;    // semitones against the key signature
    uint32_t flags = 0;        // note flags (ties, accidental shown, cross-staff...)
    uint16_t glyph = 0;        // notehead glyph; 0: the ordinary head
};

struct HostLyric {
    uint16_t verse = 0;
    int16_t syllable = 0;  // 1-based within the verse
};

struct HostTuplet {
    int16_t number = 0, unit = 0, refNumber = 0, refUnit = 0;
    uint16_t flags = 0;
};

struct HostEntry {
    int16_t duration = 0;  // written, dots included
    uint32_t flags = 0;    // entry flags
    uint16_t marks = 0;    // entry marks
    std::vector<HostNote> notes;
    std::vector<uint16_t> articulations;  // articulation definitions
    std::vector<uint16_t> expressions;    // text expression definitions
    int chordRoot = -1;                   // 0 F .. 6 E; -1: no chord symbol
    std::string chordSuffix;              // "m7", "b7/D" (a root's flat or sharp comes first)
    std::vector<HostLyric> lyrics;
    bool hasTuplet = false;
    HostTuplet tuplet;
    bool stemFree = false;  // the source gave no stem: the host chooses it
};

struct HostClef {
    int16_t clef = 0;
    int32_t position = 0;  // host units from the start of the measure
};

struct HostStaffMeasure {
    std::vector<HostClef> clefs;  // the measure's clef first, then its changes
    std::vector<HostEntry> layers[kHostLayers];
};

struct HostStaff {
    std::string fullName, shortName;
    int lines = 5;
    bool percussion = false;
    std::vector<HostStaffMeasure> measures;  // one per measure of the score
};

struct HostRepeatText {
    int16_t number = 0;
    int16_t target = 0;
};

struct HostMeasure {
    int16_t key = 0;  // high byte the mode (0 major, 1 minor), low byte the fifths
    int16_t beats = 4;
    int16_t beatDuration = 1024;
    uint16_t flags = BARLINE_NORMAL << MEASURE_BARLINE_SHIFT;  // barline kind, repeats, ending
    int16_t repeatStart = 0;  // with an end repeat: the measure it goes back to
    std::vector<HostRepeatText> repeatTexts;
    std::vector<uint16_t> expressions;  // text expression definitions for the whole measure
};

struct HostText {
    uint16_t number = 0;
    std::string text;
};

struct HostVerse {
    uint16_t number = 0;
    std::vector<std::string> syllables;
    std::vector<bool> hyphenAfter;  // the syllable goes on in the next one
};

struct HostPageText {
    int16_t page = 1;
    std::string text;
    int role = 0;  // PAGE_TEXT_ROLE_*: title, composer, ... (platform/stand_in_records.h)
};

struct HostScore {
    std::vector<HostMeasure> measures;
    std::vector<HostStaff> staves;
    std::vector<HostText> textDefinitions;  // text expression definitions
    std::vector<HostVerse> verses;
    std::vector<HostPageText> pageTexts;
    // The staff counts of the score's parts, in slot order; empty when the document does not
    // say (the writer then takes adjacent staves of the same names as one part).
    std::vector<int> partStaves;
    // The MusicXML source's number of each measure, for naming measures in reports (a pickup
    // is often 0); set by the reader only, not kept in the document.
    std::vector<int> sourceNumbers;
};

// The source's number of host measure `measure` (1-based); the measure itself when the score
// has none.
inline int SourceMeasureNumber(const HostScore& score, int measure) {
    return measure >= 1 && (size_t)measure <= score.sourceNumbers.size()
               ? score.sourceNumbers[(size_t)measure - 1]
               : measure;
}

// Fills an empty document. Staves get the ids 1, 2, ... in order. What the host has no
// number left for is counted in `lost`, when given.
void StoreHostScore(const HostScore& score, zhost::Document& document, LostReport* lost = nullptr);
HostScore LoadHostScore(const zhost::Document& document);

// The barline kind in a measure's flags, and the flags with another kind.
inline int BarlineKind(uint16_t flags) { return MeasureBarlineKind(flags); }
inline uint16_t WithBarline(uint16_t flags, int kind) {
    return (uint16_t)((flags & ~MEASURE_BARLINE_BITS) |
                      ((kind & MEASURE_BARLINE_MASK) << MEASURE_BARLINE_SHIFT));
}

}  // namespace zmusicxml
