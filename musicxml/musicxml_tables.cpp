/*
 * Holds constant tables that pair MusicXML spellings with host numbers, and small linear searches
 * that read them in either direction. Where a table has several rows for one host number, the
 * search by number returns the first, so row order decides what is written while the later rows
 * are accepted on reading. The searches keep no state and hand back values, references or pointers
 * into the static tables, so callers own nothing. A failed search is reported as 0, -1, false,
 * nullptr or a default row, depending on the function.
 */
#include "musicxml/musicxml_tables.h"

#include "host/entry_records.h"
#include "host/music_facts.h"
#include "platform/stand_in_records.h"

#include <cctype>

namespace zmusicxml {

const NoteTypeRow kNoteTypes[] = {
    {"long", 16384}, {"breve", 8192}, {"whole", 4096}, {"half", 2048}, {"quarter", 1024},
    {"eighth", 512}, {"16th", 256},   {"32nd", 128},   {"64th", 64},   {"128th", 32},
    {"256th", 16},   {"512th", 8},    {"1024th", 4},
};
const size_t kNoteTypeCount = CountOf(kNoteTypes);

int UnitsOfType(const std::string& type) {
    for (const NoteTypeRow& row : kNoteTypes)
        if (type == row.type) return row.units;
    return 0;
}

// Matches undotted values only: 1024 gives quarter, but 1536 gives nullptr. A dotted duration has
// to go through SplitUnits first, and its base then comes here.
const char* TypeOfUnits(int units) {
    for (const NoteTypeRow& row : kNoteTypes)
        if (units == row.units) return row.type;
    return nullptr;
}

// Adds half of the previous part per dot: base 1024 with two dots is 1024 + 512 + 256 = 1792. The
// halving is in integers, so a part that has reached 1 adds nothing more.
int DottedUnits(int base, int dots) {
    int units = base, part = base;
    for (int i = 0; i < dots; ++i) units += (part /= 2);
    return units;
}

// Tries each note value with 0 to 3 dots until the sum fits: 1536 fails for half and longer values
// and matches quarter with one dot. Dots keep a sum below twice its base, so two note values can't
// give the same total.
bool SplitUnits(int units, int* base, int* dots) {
    for (const NoteTypeRow& row : kNoteTypes)
        for (int d = 0; d <= 3; ++d)
            if (DottedUnits(row.units, d) == units && (row.units >> d) > 0) {
                *base = row.units;
                *dots = d;
                return true;
            }
    // The outputs are left as they were, so a caller that goes on after a failure must have set
    // them itself.
    return false;
}

// The first row of a host number is the one written; later rows are further MusicXML
// spellings that read as it.
const ClefRow kClefs[] = {
    {0, "G", 2, 0},          {1, "C", 3, 0},           {2, "C", 4, 0},     {3, "F", 4, 0},
    {4, "percussion", 0, 0}, {5, "G", 2, -1},          {6, "F", 4, -1},    {7, "F", 3, 0},
    {9, "C", 4, -1},         {10, "C", 2, 0},          {11, "C", 1, 0},    {13, "G", 2, 1},
    {14, "F", 4, 1},         {15, "none", 0, 0},       {101, "TAB", 5, 0}, {7, "C", 5, 0},
    {8, "F", 4, 0},          {12, "percussion", 0, 0},
};
const size_t kClefCount = CountOf(kClefs);

int ClefOfSign(const std::string& sign, int line, int octave) {
    for (const ClefRow& row : kClefs) {
        if (sign != row.sign || octave != row.octave) continue;
        if (row.line == 0 || line == 0 || line == row.line) return row.host;
    }
    return -1;
}

const ClefRow& ClefOfHost(int host) {
    for (const ClefRow& row : kClefs)
        if (row.host == host) return row;
    return kClefs[0];
}

// Kinds 1, 3, 4 and 6 have two spellings each. The one higher up is what StyleOfBarKind writes, so
// dotted is read as 3 but goes out as dashed.
const BarStyleRow kBarStyles[] = {
    {"none", 0},        {"regular", 1},     {"light-light", 2}, {"dashed", 3},
    {"heavy", 4},       {"light-heavy", 5}, {"short", 6},       {"dotted", 3},
    {"heavy-heavy", 4}, {"heavy-light", 1}, {"tick", 6},
};
const size_t kBarStyleCount = CountOf(kBarStyles);

int BarKindOfStyle(const std::string& style) {
    for (const BarStyleRow& row : kBarStyles)
        if (style == row.style) return row.kind;
    return -1;
}

// The array is indexed by kind and holds ranks: kind 2, the double bar, has rank 4 and so beats
// the dashed kind 3 with rank 2. A kind outside 0 to 6 ranks with the invisible one.
int BarStrength(int kind) {
    // Host barline kinds 0 to 6 in order of strength.
    static const int kStrength[] = {0, 1, 4, 2, 5, 6, 3};
    return kind >= 0 && kind < (int)CountOf(kStrength) ? kStrength[kind] : 0;
}

const char* StyleOfBarKind(int kind) {
    for (const BarStyleRow& row : kBarStyles)
        if (row.kind == kind) return row.style;
    return "regular";
}

const char kStepLetters[] = "CDEFGAB";

int LetterOfStep(char step) {
    for (int i = 0; i < 7; ++i)
        if (kStepLetters[i] == step) return i;
    return -1;
}

int TonicLetter(int fifths, bool minor) {
    // The tonics repeat every seven fifths, so a count beyond the host's keys reads as the
    // key seven fifths nearer.
    return HostKeyTonic(fifths % 7, minor ? 1 : 0);
}

int KeyAlteration(int fifths, int letter) { return HostKeyAlteration(fifths, letter); }

// An ornament is written as a generic marker that names it: the package's ornament element
// would need accessory accidentals, and without them the importer reports each as unknown.
const ArticulationRow kArticulations[] = {
    {1, MarkGroup::Articulations, "staccato", "<marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>"},
    {2, MarkGroup::Articulations, "accent", "<marker TYPE=\"ACCENTO\" UPDOWN=\"%s\"/>"},
    {3, MarkGroup::Articulations, "tenuto", "<marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>"},
    {4, MarkGroup::Notations, "fermata", "<fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>"},
    {5, MarkGroup::Articulations, "strong-accent", "<marker TYPE=\"MARTELLATO\" UPDOWN=\"%s\"/>"},
    {6, MarkGroup::Articulations, "staccatissimo",
     "<marker TYPE=\"PUNTOALLUNGATO\" UPDOWN=\"%s\"/>"},
    {7, MarkGroup::Articulations, "detached-legato", "<marker TYPE=\"PORTATO\" UPDOWN=\"%s\"/>"},
    {8, MarkGroup::Articulations, "breath-mark", "<breath UPDOWN=\"%s\"/>"},
    {9, MarkGroup::Technical, "up-bow", "<marker TYPE=\"BOWUP\" UPDOWN=\"%s\"/>"},
    {10, MarkGroup::Technical, "down-bow", "<marker TYPE=\"BOWDOWN\" UPDOWN=\"%s\"/>"},
    {11, MarkGroup::Technical, "snap-pizzicato", "<marker TYPE=\"PIZZ\" UPDOWN=\"%s\"/>"},
    {12, MarkGroup::Technical, "harmonic", "<harmonic TYPE=\"STRINGS\" UPDOWN=\"%s\"/>"},
    {13, MarkGroup::Technical, "stopped", "<mute TYPE=\"PLUS\" UPDOWN=\"%s\"/>"},
    {14, MarkGroup::Ornaments, "trill-mark",
     "<marker TYPE=\"GENERIC\" NAME=\"TRILL\" UPDOWN=\"%s\"/>"},
    {15, MarkGroup::Ornaments, "mordent",
     "<marker TYPE=\"GENERIC\" NAME=\"MORDENT\" UPDOWN=\"%s\"/>"},
    {16, MarkGroup::Ornaments, "inverted-mordent",
     "<marker TYPE=\"GENERIC\" NAME=\"MORDENTSUP\" UPDOWN=\"%s\"/>"},
    {17, MarkGroup::Ornaments, "turn", "<marker TYPE=\"GENERIC\" NAME=\"TURN\" UPDOWN=\"%s\"/>"},
    {18, MarkGroup::Ornaments, "inverted-turn",
     "<marker TYPE=\"GENERIC\" NAME=\"TURNBACK\" UPDOWN=\"%s\"/>"},
    {19, MarkGroup::Ornaments, "tremolo",
     "<marker TYPE=\"GENERIC\" NAME=\"STEMTREMOLO\" UPDOWN=\"%s\"/>"},
    {20, MarkGroup::Notations, "arpeggiate", "<arpeggio DIRECTION=\"UP\"/>"},
};
const size_t kArticulationCount = CountOf(kArticulations);

// Both group and name must match, so an element found under a different parent than its row names
// is not recognised. The pointer refers to the static table.
const ArticulationRow* ArticulationOfElement(MarkGroup group, const std::string& element) {
    for (const ArticulationRow& row : kArticulations)
        if (row.group == group && element == row.element) return &row;
    return nullptr;
}

// The first four are the single-character expressions of the benchmark's scores.
const DynamicRow kDynamics[] = {
    {1, "p", 'p', "P"},
    {2, "f", 'f', "F"},
    {3, "mf", 'F', "MF"},
    {4, "sfz", 'S', "SFZ"},
    {5, "pp", (char)0xB9, "PP"},
    {6, "ppp", (char)0xB8, "PPP"},
    {7, "pppp", (char)0xAF, "PPPP"},
    {8, "mp", 'P', "MP"},
    {9, "ff", (char)0xC4, "FF"},
    {10, "fff", (char)0xEC, "FFF"},
    {11, "ffff", (char)0xEB, "FFFF"},
    {12, "sf", 's', "SF"},
    {13, "sfp", (char)0x82, "SFP"},
    {14, "sfpp", (char)0xB7, "SFPP"},
    {15, "fp", (char)0xEA, "FP"},
    {16, "fz", 'Z', "FZ"},
    {17, "rf", 'r', "RF"},
    {18, "rfz", 'R', "RFZ"},
    {19, "sffz", (char)0xE7, "SFFZ"},
    {20, "ppppp", (char)0xAE, "PPPPP"},
    {21, "fffff", (char)0xE9, "FFFFF"},
    {22, "pf", 'q', nullptr},
    {23, "n", 'n', nullptr},
    {24, "sfzp", 'Q', nullptr},
};
const size_t kDynamicCount = CountOf(kDynamics);

const DynamicRow* DynamicOfName(const std::string& name) {
    for (const DynamicRow& row : kDynamics)
        if (name == row.name) return &row;
    return nullptr;
}

// Case matters here: 'p' is p while 'P' is mp. The table casts its byte values to char, so the
// comparison holds whether or not char is signed.
const DynamicRow* DynamicOfGlyph(char glyph) {
    for (const DynamicRow& row : kDynamics)
        if (row.glyph == glyph) return &row;
    return nullptr;
}

const NoteheadRow kNoteheads[] = {
    {"x", NOTEHEAD_GLYPH_X, {0xC0, 0, 0, 0}},
    {"slash", NOTEHEAD_GLYPH_THICK_SLASH, {NOTEHEAD_GLYPH_THIN_SLASH, 0xF3, 0xDA, 0}},
    {"circle-x", NOTEHEAD_GLYPH_CIRCLE_X, {0, 0, 0, 0}},
    {"diamond", 0xE2, {0xE1, 0, 0, 0}},
    {"triangle", 0xD1, {0xB1, 0, 0, 0}},
    {"inverted triangle", 0xE0, {0xC6, 0, 0, 0}},
    {"square", 0xD0, {0xC2, 0, 0, 0}},
    {"cross", 0xF6, {0, 0, 0, 0}},
};
const size_t kNoteheadCount = CountOf(kNoteheads);

const NoteheadRow* NoteheadOfName(const std::string& name) {
    for (const NoteheadRow& row : kNoteheads)
        if (name == row.name) return &row;
    return nullptr;
}

const NoteheadRow* NoteheadOfGlyph(uint16_t glyph) {
    for (const NoteheadRow& row : kNoteheads) {
        if (row.glyph == glyph) return &row;
        // Unused slots hold 0. Without the zero test a glyph of 0 would match the padding of the
        // first row and come out as an x.
        for (uint16_t other : row.others)
            if (other != 0 && other == glyph) return &row;
    }
    return nullptr;
}

// The first row of a number is how it is written; the others are spellings read as it.
const RepeatTextRow kRepeatTexts[] = {
    {1, "D.C. al Fine", false},
    {2, "D.C. al Coda", false},
    {3, "D.S. al Fine", false},
    {4, "D.S. al Coda", false},
    {5, "D.S. al", false},
    {6, "To Coda", false},
    {7, "Fine", false},
    {8, "Coda", true},
    {9, "Segno", true},
    {10, "Go To Measure", false},
    {1, "Da Capo al Fine", false},
    {2, "Da Capo al Coda", false},
    {3, "Dal Segno al Fine", false},
    {4, "Dal Segno al Coda", false},
    {1, "D.C.", false},
    {1, "Da Capo", false},
    {4, "D.S.", false},
    {4, "Dal Segno", false},
};
const size_t kRepeatTextCount = CountOf(kRepeatTexts);

namespace {

// Lower case, without dots and blanks: "D.C. al Fine" and "d.c. al fine" read alike.
std::string Folded(const std::string& text) {
    std::string folded;
    for (char c : text)
        if (c != '.' && !isspace((unsigned char)c)) folded += (char)tolower((unsigned char)c);
    return folded;
}

}  // namespace

// Compares the whole folded text, so words with anything extra don't match. Rows that are signs
// are skipped, so the plain word Coda gives nullptr. An alternative spelling returns its own row;
// its number, 1 for Da Capo, leads to the written form through RepeatTextOfNumber.
const RepeatTextRow* RepeatTextOfWords(const std::string& words) {
    std::string folded = Folded(words);
    for (const RepeatTextRow& row : kRepeatTexts)
        if (!row.sign && folded == Folded(row.words)) return &row;
    return nullptr;
}

const RepeatTextRow* RepeatTextOfNumber(int number) {
    for (const RepeatTextRow& row : kRepeatTexts)
        if (row.number == number) return &row;
    return nullptr;
}

const ChordKindRow kChordKinds[] = {
    {"major", ""},
    {"minor", "m"},
    {"augmented", "+"},
    {"diminished", "dim"},
    {"dominant", "7"},
    {"major-seventh", "maj7"},
    {"minor-seventh", "m7"},
    {"diminished-seventh", "dim7"},
    {"augmented-seventh", "+7"},
    {"half-diminished", "m7b5"},
    {"major-minor", "m(maj7)"},
    {"major-sixth", "6"},
    {"minor-sixth", "m6"},
    {"dominant-ninth", "9"},
    {"major-ninth", "maj9"},
    {"minor-ninth", "m9"},
    {"dominant-11th", "11"},
    {"major-11th", "maj11"},
    {"minor-11th", "m11"},
    {"dominant-13th", "13"},
    {"major-13th", "maj13"},
    {"minor-13th", "m13"},
    {"suspended-second", "sus2"},
    {"suspended-fourth", "sus4"},
    {"power", "5"},
};
const size_t kChordKindCount = CountOf(kChordKinds);

const char* SuffixOfKind(const std::string& kind) {
    for (const ChordKindRow& row : kChordKinds)
        if (kind == row.kind) return row.suffix;
    return nullptr;
}

// Starts from major with nothing used and accepts a row when its suffix is longer than the best so
// far, so table order doesn't matter: m7b5 passes minor with 1 and minor-seventh with 2 before it
// settles on half-diminished with 4. What lies beyond *used, such as b9 in 7b9, is left to the
// caller.
const ChordKindRow& KindOfSuffix(const std::string& suffix, size_t* used) {
    const ChordKindRow* best = &kChordKinds[0];
    *used = 0;
    for (const ChordKindRow& row : kChordKinds) {
        std::string s = row.suffix;
        if (s.size() > *used && suffix.compare(0, s.size(), s) == 0) {
            best = &row;
            *used = s.size();
        }
    }
    return *best;
}

const char kChordRoots[] = "FGABCDE";

// The index is a host root number, which counts from F, and not the letter index from C that
// LetterOfStep returns: C is 4 here and 0 there.
int ChordRootOfLetter(char letter) {
    for (int i = 0; i < 7; ++i)
        if (kChordRoots[i] == letter) return i;
    return -1;
}

const CreditRow kCredits[] = {
    {PAGE_TEXT_ROLE_OTHER, "", nullptr, "center", 0.5, 300, 12},
    {PAGE_TEXT_ROLE_TITLE, "title", nullptr, "center", 0.5, 100, 24},
    {PAGE_TEXT_ROLE_SUBTITLE, "subtitle", nullptr, "center", 0.5, 170, 16},
    {PAGE_TEXT_ROLE_COMPOSER, "composer", "composer", "right", 1.0, 230, 12},
    {PAGE_TEXT_ROLE_LYRICIST, "lyricist", "lyricist", "left", 0.0, 230, 12},
    {PAGE_TEXT_ROLE_ARRANGER, "arranger", "arranger", "right", 1.0, 270, 10},
    {PAGE_TEXT_ROLE_RIGHTS, "rights", nullptr, "center", 0.5, -60, 8},
};
const size_t kCreditCount = CountOf(kCredits);
// Checks the number of rows, not their roles: a new role without a row stops the build.
static_assert(CountOf(kCredits) == PAGE_TEXT_ROLE_COUNT, "a row per page text role");

int CreditRole(const std::string& name) {
    if (name == "poet") return PAGE_TEXT_ROLE_LYRICIST;
    for (const CreditRow& row : kCredits)
        if (*row.name != '\0' && name == row.name) return row.role;
    return PAGE_TEXT_ROLE_OTHER;
}

// Searches by role, so the table's order need not follow the role numbers. An unknown role gets
// the first row, which must therefore stay the one for other texts.
const CreditRow& CreditOfRole(int role) {
    for (const CreditRow& row : kCredits)
        if (row.role == role) return row;
    return kCredits[0];
}

}  // namespace zmusicxml
