// The music of a synthetic score, planned measure by measure from a seed. Every measure's
// content is a pure function of (seed, staff, measure), so the document builder and the
// MusicXML writer each walk the score on their own and still write the same notes, and
// neither keeps more than one measure in memory.
//
// The mix, per layer: single notes, chords of two to four notes, rests, dotted values,
// accidentals on about a quarter of the notes (a repeated altered pitch keeps its
// accidental through the measure without showing it again), ties, slurs, a triplet every
// fourth measure, articulations, single-character and text expressions, a chord symbol and
// a lyric per measure. Per measure: time and key changes every few systems, repeats, a
// measure expression now and then; per staff: clef changes.
#pragma once
#include <cstdint>
#include <vector>

namespace zbench {

struct ScoreSize {
    int staves = 1;
    int measures = 1000;
    uint64_t seed = 1;
};

// A small deterministic generator (xorshift*), the same sequence with any standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next();
    int below(int n) { return (int)(next() % (uint32_t)n); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t state_;
};

#define PLAN_MAX_CHORD_NOTES 4

struct PlannedNote {
    int16_t displacement;  // diatonic steps from the key's tonic at middle C
    int16_t alteration;    // semitones relative to the key signature
    bool accidentalShown;
    bool tieStart;
    bool tieEnd;
};

enum TupletPart { kNoTuplet = 0, kTupletFirst, kTupletMiddle, kTupletLast };

struct PlannedFigure {
    int16_t value;  // undotted note value, 1024 per quarter
    int dots;
    bool rest;
    bool stemUp;
    int noteCount;
    PlannedNote notes[PLAN_MAX_CHORD_NOTES];
    bool slur;  // a slur starts or ends here
    TupletPart tuplet;
    uint16_t articulation;  // articulation definition, 0 for none
    uint16_t expression;    // text expression definition, 0 for none
    int chordSymbol;        // index into kPlanChords, -1 for none
    int16_t lyricVerse;     // 0 for none
    int16_t lyricSyllable;

    int16_t duration() const;  // value with its dots
};

struct PlannedMeasure {
    int16_t beats;
    int16_t beatDuration;
    int8_t keyCount;  // sharps (+) or flats (-), major keys
    bool startRepeat;
    bool endRepeat;
    bool finalBarline;
    uint16_t expression;  // measure expression definition, 0 for none
};

#define PLAN_LAYERS 2  // layers 1 and 2 carry music
struct PlannedLayers {
    std::vector<PlannedFigure> figures[PLAN_LAYERS];
};

// --- the definitions the score refers to (the mapping table matches them) -------------------
struct PlanTextDefinition {
    uint16_t number;
    const char* text;  // one character: a dynamic of the music font; longer: a text
};
extern const PlanTextDefinition kPlanTextDefinitions[];
extern const int kPlanTextDefinitionCount;

struct PlanChord {
    const char* name;  // root letter and suffix, as the exporter spells it
    uint16_t root;     // host root: 0 F, 1 G, 2 A, 3 B, 4 C, 5 D, 6 E
    uint16_t suffix;   // host chord suffix number (0: none)
    const char* kind;  // MusicXML harmony kind
};
extern const PlanChord kPlanChords[];
extern const int kPlanChordCount;

#define PLAN_ARTICULATIONS 5  // definitions 1..5
#define PLAN_VERSES 8
#define PLAN_VERSE_SYLLABLES 32
const char* PlanVerseText(int verse);  // verse 1..PLAN_VERSES, syllables split by - and blanks

// --- the plan --------------------------------------------------------------------------------
PlannedMeasure PlanMeasure(const ScoreSize& size, int measure);
// The host clef in force on `staff` in `measure` (a change wherever it differs from the
// measure before).
int16_t PlanClef(const ScoreSize& size, int staff, int measure);
void PlanLayers(const ScoreSize& size, int staff, int measure, const PlannedMeasure& attributes,
                PlannedLayers* out);

// Accidentals of a major key: the alteration of each pitch letter (C 0 ... B 6).
void KeyAlterations(int keyCount, int alterations[7]);
// The pitch letter of a major key's tonic.
int KeyTonicStep(int keyCount);

}  // namespace zbench
