// The correspondences between MusicXML and the host's numbers, each held once and read in
// both directions: note types and host durations, clefs, barline styles, keys, articulations
// and ornaments, dynamics, noteheads, repeat texts and chord kinds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zmusicxml {

template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N]) {
    return N;
}

// --- note values ---------------------------------------------------------------------------
struct NoteTypeRow {
    const char* type;  // MusicXML <type>
    int units;         // host duration, 1024 per quarter
};
extern const NoteTypeRow kNoteTypes[];
extern const size_t kNoteTypeCount;
int UnitsOfType(const std::string& type);  // 0 for a type the host cannot hold
const char* TypeOfUnits(int units);        // nullptr for no note value
// Splits a host duration into a note value and 0 to 3 dots; false when none gives it.
bool SplitUnits(int units, int* base, int* dots);
int DottedUnits(int base, int dots);

// --- clefs ---------------------------------------------------------------------------------
struct ClefRow {
    int host;          // host clef number
    const char* sign;  // MusicXML <sign>
    int line;          // <line>, 0 where the sign has none
    int octave;        // <clef-octave-change>
};
extern const ClefRow kClefs[];
extern const size_t kClefCount;
// The host clef of a MusicXML clef; -1 when the host has none.
int ClefOfSign(const std::string& sign, int line, int octave);
const ClefRow& ClefOfHost(int host);  // treble for a number the table does not hold

// --- barlines ------------------------------------------------------------------------------
struct BarStyleRow {
    const char* style;  // MusicXML <bar-style>
    int kind;           // host barline kind (bits 4 to 7 of the measure flags)
};
extern const BarStyleRow kBarStyles[];
extern const size_t kBarStyleCount;
int BarKindOfStyle(const std::string& style);  // -1 when unknown
const char* StyleOfBarKind(int kind);
// How strong a barline kind is, where parts disagree: invisible, normal, dashed, short,
// double, thick, final.
int BarStrength(int kind);

// --- keys ----------------------------------------------------------------------------------
// Letter index (C 0 .. B 6) of the tonic of a key with `fifths` sharps (+) or flats (-).
int TonicLetter(int fifths, bool minor);
// +1 when the key sharpens the letter, -1 when it flattens it, else 0.
int KeyAlteration(int fifths, int letter);
int LetterOfStep(char step);       // 'C' -> 0 .. 'B' -> 6; -1 for anything else
extern const char kStepLetters[];  // "CDEFGAB"

// --- symbols attached to a note, and how the package names them ------------------------------
// Where a MusicXML mark lives inside <notations>.
enum class MarkGroup { Articulations, Ornaments, Technical, Notations };
struct ArticulationRow {
    uint16_t number;  // the host's articulation definition
    MarkGroup group;
    const char* element;  // the MusicXML element
    const char* zorve;    // the mapping table's template for it
};
extern const ArticulationRow kArticulations[];
extern const size_t kArticulationCount;
const ArticulationRow* ArticulationOfElement(MarkGroup group, const std::string& element);

struct DynamicRow {
    uint16_t number;    // the host's text expression definition
    const char* name;   // MusicXML element inside <dynamics>
    char glyph;         // the one character of the music font the definition holds
    const char* zorve;  // the format's DYNAMIC value
};
extern const DynamicRow kDynamics[];
extern const size_t kDynamicCount;
const DynamicRow* DynamicOfName(const std::string& name);
const DynamicRow* DynamicOfGlyph(char glyph);
// Definitions above the dynamics are texts.
const uint16_t kFirstTextDefinition = 64;

struct NoteheadRow {
    const char* name;    // MusicXML <notehead>
    uint16_t glyph;      // the glyph written by the reader: the one the exporter names, if any
    uint16_t others[4];  // further glyphs that mean the same head (0: none)
};
extern const NoteheadRow kNoteheads[];
extern const size_t kNoteheadCount;
const NoteheadRow* NoteheadOfName(const std::string& name);
const NoteheadRow* NoteheadOfGlyph(uint16_t glyph);

// --- repeat texts ----------------------------------------------------------------------------
struct RepeatTextRow {
    int number;         // the host's repeat text number
    const char* words;  // as written in <words> (compared without case, dots or blanks)
    bool sign;          // a sign (segno, coda) at the start of the measure
};
extern const RepeatTextRow kRepeatTexts[];
extern const size_t kRepeatTextCount;
const RepeatTextRow* RepeatTextOfWords(const std::string& words);
const RepeatTextRow* RepeatTextOfNumber(int number);
const int kRepeatCoda = 8, kRepeatSegno = 9, kRepeatToCoda = 6, kRepeatFine = 7;
const int kRepeatDcFine = 1, kRepeatDcCoda = 2, kRepeatDsFine = 3, kRepeatDsCoda = 4;

// --- chord symbols ---------------------------------------------------------------------------
struct ChordKindRow {
    const char* kind;    // MusicXML <kind>
    const char* suffix;  // the text after the root in the host's chord name
};
extern const ChordKindRow kChordKinds[];
extern const size_t kChordKindCount;
const char* SuffixOfKind(const std::string& kind);  // nullptr when unknown
// The kind whose suffix is the longest start of `suffix`; its length in *used.
const ChordKindRow& KindOfSuffix(const std::string& suffix, size_t* used);
// Host chord roots by the low four bits of the record's reg: 0 F, 1 G ... 6 E.
extern const char kChordRoots[];
int ChordRootOfLetter(char letter);  // -1 when not a letter A..G

// --- credits: title, composer and the other page texts ---------------------------------------
// Where each kind of credit goes on the page, as notation programs set them: x as a share of
// the page's width, y in tenths from the top (a negative one from the bottom).
struct CreditRow {
    int role;             // PAGE_TEXT_ROLE_* (platform/stand_in_records.h)
    const char* name;     // MusicXML credit-type, and creator type where there is one
    const char* creator;  // the <creator> type, nullptr where the role has none
    const char* justify;  // "left", "center", "right"
    double x;             // 0 the left margin, 0.5 the middle, 1 the right margin
    int y;                // tenths from the top edge; negative: from the bottom edge
    int fontSize;         // points
};
extern const CreditRow kCredits[];
extern const size_t kCreditCount;
// The role of a credit-type or creator type ("composer", "poet", ...); other when unknown.
int CreditRole(const std::string& name);
const CreditRow& CreditOfRole(int role);  // the row of other texts for an unknown role

}  // namespace zmusicxml
