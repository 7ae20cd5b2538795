// Attached symbols: anchorages, horizontals, markers, dynamics, ornaments and the rest. The
// host gets nothing of them; each element's enumerated attributes are checked, in a fixed
// order, and a value the importer does not know is reported so the user learns what was lost.
#include <cstddef>

#include "format/vocabulary.h"
#include "import/element_handlers.h"
#include "import/figure_builder.h"
#include "import/figure_tables.h"
#include "import/import_state.h"
#include "import/report_log.h"
#include "import/unbuilt_symbols.h"

namespace {

// A list of the values an attribute may take.
struct ValueList {
    const char* const* values;
    int count;
};
template <int N>
constexpr ValueList Values(const char* const (&values)[N]) {
    return {values, N};
}

// One reported check: the attribute read, its known values, and the element and attribute
// names the not-implemented report gives (not always the element's own).
struct AttributeCheck {
    const char* attribute;
    ValueList known;
    const char* reportElement;
    const char* reportAttribute;
};

// Runs the checks in order; every value outside its list, the empty value of an absent
// attribute included, gets its report.
template <int N>
void RunChecks(const xercesc::AttributeList& attributes, const AttributeCheck (&checks)[N]) {
    for (const AttributeCheck& check : checks) {
        LatinText value = AttributeText(attributes, check.attribute);
        if (zorve::FindName(check.known.values, check.known.count, value.c_str()) < 0)
            ReportNotImplemented(check.reportElement, check.reportAttribute, value.c_str());
    }
}

constexpr const char* kUpDownAuto[] = {"UP", "DOWN", "AUTO"};
constexpr const char* kTrueFalse[] = {"TRUE", "FALSE"};
constexpr const char* kRepetitionTypes[] = {"MEASURE", "TWOMEASURE", "BEAT", "TWOBEAT"};
constexpr const char* kStringsTypes[] = {"NORMAL", "BRACKETS", "CIRCLED1", "CIRCLED2"};
constexpr const char* kPianoTypes[] = {"PEDALUP", "PEDALDOWN"};
constexpr const char* kBracketTypes[] = {"BRACKET", "BRACE"};
constexpr const char* kDynamics[] = {"P",   "PP",  "PPP", "PPPP", "PPPPP", "PPPPPP", "MP",   "MF",
                                     "F",   "FF",  "FFF", "FFFF", "FFFFF", "FFFFFF", "FFPP", "FFP",
                                     "FPP", "RFZ", "SFF", "SFFF", "SFFP",  "SFFZ",   "SFP",  "SFPP",
                                     "SP",  "SF",  "SFZ", "FZ",   "FP",    "RF"};
constexpr const char* kMarkerTypes[] = {"PORTATO",        "TENUTO",     "SFORZATO", "ACCENTO",
                                        "ACCENTOFORTE",   "PUNTOSOPRA", "STACCATO", "MARTDOLCE",
                                        "PUNTOALLUNGATO", "MARTELLATO", "GENERIC",  "ARCO",
                                        "PONTICELLO",     "TASTIERA",   "PUNTA",    "TALLONE",
                                        "BOWUP",          "BOWDOWN",    "PIZZ"};

constexpr AttributeCheck kRepetitionChecks[] = {
    {"TYPE", Values(kRepetitionTypes), "repetition", "TYPE"}};
constexpr AttributeCheck kHorizontalChecks[] = {
    {"TYPE", Values(zorve::kHorizontalTypes), "horizontal", "TYPE"},
    {"UPDOWN", Values(zorve::kUpDown), "horizontal", "UPDOWN"}};
constexpr AttributeCheck kTextChecks[] = {{"UPDOWN", Values(zorve::kUpDown), "text", "UPDOWN"}};
// An annotation is a kind of text, and is reported as one.
constexpr AttributeCheck kAnnotationChecks[] = {
    {"UPDOWN", Values(zorve::kUpDown), "text", "UPDOWN"}};
constexpr AttributeCheck kStringsChecks[] = {
    {"UPDOWN", Values(zorve::kUpDown), "strings", "UPDOWN"},
    {"ROMAN", Values(kTrueFalse), "strings", "ROMAN"},
    {"TYPE", Values(kStringsTypes), "strings", "TYPE"}};
constexpr AttributeCheck kMuteChecks[] = {{"UPDOWN", Values(zorve::kUpDown), "mute", "UPDOWN"}};
constexpr AttributeCheck kHarmonicChecks[] = {
    {"UPDOWN", Values(zorve::kUpDown), "harmonic", "UPDOWN"}};
constexpr AttributeCheck kFretboardChecks[] = {
    {"UPDOWN", Values(zorve::kUpDown), "fretboard", "UPDOWN"}};
constexpr AttributeCheck kFermataChecks[] = {
    {"UPDOWN", Values(zorve::kUpDown), "fermata", "UPDOWN"}};
constexpr AttributeCheck kDynamicTextChecks[] = {
    {"DYNAMIC", Values(kDynamics), "dynamictext", "DYNAMIC"},
    {"UPDOWN", Values(zorve::kUpDown), "dynamictext", "UPDOWN"}};
constexpr AttributeCheck kGlassesChecks[] = {
    {"UPDOWN", Values(zorve::kUpDown), "glasses", "UPDOWN"}};
constexpr AttributeCheck kPianoChecks[] = {{"TYPE", Values(kPianoTypes), "piano", "TYPE"},
                                           {"UPDOWN", Values(zorve::kUpDown), "piano", "UPDOWN"}};
constexpr AttributeCheck kMarkerChecks[] = {{"TYPE", Values(kMarkerTypes), "marker", "TYPE"},
                                            {"UPDOWN", Values(kUpDownAuto), "marker", "UPDOWN"}};
constexpr AttributeCheck kBracketChecks[] = {{"TYPE", Values(kBracketTypes), "bracket", "TYPE"}};

}  // namespace

void StartRepetition(ScoreReader&, const xercesc::AttributeList& a) {
    RunChecks(a, kRepetitionChecks);
}
void StartAnnotation(ScoreReader&, const xercesc::AttributeList& a) {
    RunChecks(a, kAnnotationChecks);
}
void StartStrings(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kStringsChecks); }
void StartMute(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kMuteChecks); }
void StartHarmonic(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kHarmonicChecks); }
void StartFretboard(ScoreReader&, const xercesc::AttributeList& a) {
    RunChecks(a, kFretboardChecks);
}
void StartFermata(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kFermataChecks); }
void StartDynamicText(ScoreReader&, const xercesc::AttributeList& a) {
    RunChecks(a, kDynamicTextChecks);
}
void StartGlasses(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kGlassesChecks); }
void StartPiano(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kPianoChecks); }
void StartMarker(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kMarkerChecks); }
void StartBracket(ScoreReader&, const xercesc::AttributeList& a) { RunChecks(a, kBracketChecks); }

// No horizontal is built; each is counted by its kind for the report at the score's end.
void StartHorizontal(ScoreReader&, const xercesc::AttributeList& attributes) {
    RunChecks(attributes, kHorizontalChecks);
    CountUnbuiltHorizontal(AttributeText(attributes, "TYPE").c_str());
}

void StartText(ScoreReader& reader, const xercesc::AttributeList& attributes) {
    RunChecks(attributes, kTextChecks);
    // The text itself is character data, read and dropped until the end tag.
    reader.textOpen = true;
}

// The accessory accidentals above and below an ornament go through the accidental table, and
// an unknown one (an absent one too) is reported like a note's accidental, log line included.
void StartOrnament(ScoreReader&, const xercesc::AttributeList& attributes) {
    static constexpr const char* kAccessories[] = {"ACCSUP", "ACCINF"};
    for (const char* attribute : kAccessories) {
        LatinText value = AttributeText(attributes, attribute);
        if (FindAccidentalKind(value.c_str()) == kNoAccidental)
            ReportUnknownAccidental(value.c_str());
    }
}

// Nothing of these is reported: their values either have no list (addresses, spacing,
// anchorages) or any value passes (arpeggio direction, fingering, breath marks, drums).
void StartAnchorage(ScoreReader&, const xercesc::AttributeList&) {}
void StartAddress(ScoreReader&, const xercesc::AttributeList&) {}
void StartUserSpacing(ScoreReader&, const xercesc::AttributeList&) {}
void StartArpeggio(ScoreReader&, const xercesc::AttributeList&) {}
void StartFingering(ScoreReader&, const xercesc::AttributeList&) {}
void StartBreath(ScoreReader&, const xercesc::AttributeList&) {}
void StartDrum(ScoreReader&, const xercesc::AttributeList&) {}
