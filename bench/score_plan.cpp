/*
 * Plans a deterministic score in which each answer is worked out afresh from the seed, the staff
 * and the measure, so measures can be asked for in any order. Mix turns those numbers into the
 * start of a Random stream, with a salt that keeps time, key and layers apart. A caller gets a
 * measure's attributes from PlanMeasure and passes them to PlanLayers, which runs a LayerPlanner
 * per layer. Within PlanLayers both planners and the final markings draw from one stream, so
 * adding, dropping or moving a draw changes the music that follows it.
 */
#include "bench/score_plan.h"

#include "host/music_facts.h"

#include <cstddef>
#include <map>

namespace zbench {

uint32_t Random::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return (uint32_t)((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Each dot adds half of the previous addition: 1024 with one dot is 1024 + 512 = 1536, with two
// 1792.
int16_t PlannedFigure::duration() const {
    int total = value;
    for (int i = 1; i <= dots; ++i) total += value >> i;
    return (int16_t)total;
}

// The numbers are tied to literals below: PlanLayers draws 1 to 4 for dynamics, Figure draws 5 to
// 7 for texts, and PlanMeasure sets 8. Renumbering here means changing those too.
const PlanTextDefinition kPlanTextDefinitions[] = {
    {1, "p"},     {2, "f"},      {3, "F"},        {4, "S"},  // p, f, mf and sfz of the music font
    {5, "dolce"}, {6, "cresc."}, {7, "espress."}, {8, "a tempo"},
};
const int kPlanTextDefinitionCount = sizeof(kPlanTextDefinitions) / sizeof(kPlanTextDefinitions[0]);

const PlanChord kPlanChords[] = {
    {"C", 4, 0, "major"}, {"G", 1, 0, "major"},           {"Am", 2, 1, "minor"},
    {"F", 0, 0, "major"}, {"Dm7", 5, 2, "minor-seventh"},
};
// PlanLayers draws below this count, so adding a chord also changes which chords an existing seed
// gives.
const int kPlanChordCount = sizeof(kPlanChords) / sizeof(kPlanChords[0]);

namespace {

// The blank that closes the first literal of each verse keeps its last word apart from the next
// literal once the compiler joins them.
const char* const kVerses[PLAN_VERSES] = {
    "Glo-ri-a in ex-cel-sis De-o et in ter-ra pax ho-mi-ni-bus bo-nae vo-lun-ta-tis lau-da-mus te "
    "be-ne",
    "Ky-ri-e e-le-i-son Chri-ste e-le-i-son Ky-ri-e e-le-i-son san-ctus san-ctus san-ctus "
    "Do-mi-nus De-us",
    "A-ve ma-ris stel-la De-i ma-ter al-ma at-que sem-per vir-go fe-lix cae-li por-ta su-mens "
    "il-lud a-ve",
    "Ve-ni cre-a-tor spi-ri-tus men-tes tu-o-rum vi-si-ta im-ple su-per-na gra-ti-a quae tu "
    "cre-a-sti pe",
    "Pan-ge lin-gua glo-ri-o-si cor-po-ris my-ste-ri-um san-gui-nis-que pre-ti-o-si quem in mun-di "
    "pre",
    "Dies i-rae di-es il-la sol-vet sae-clum in fa-vil-la te-ste Da-vid cum Si-byl-la quan-tus "
    "tre-mor",
    "Sta-bat ma-ter do-lo-ro-sa jux-ta cru-cem la-cri-mo-sa dum pen-de-bat fi-li-us cu-jus "
    "a-ni-mam ge",
    "Te De-um lau-da-mus te Do-mi-num con-fi-te-mur te ae-ter-num pa-trem om-nis ter-ra "
    "ve-ne-ra-tur a",
};

// Time signatures (beats, beat duration) and keys, changing every few systems.
struct TimeRow {
    int16_t beats, beatDuration;
};
// Entries are drawn evenly, so the repeated 4/4 row comes up twice as often as each other row.
// Every row's product is a multiple of 1024, which LayerPlanner::Fill relies on.
const TimeRow kTimes[] = {{4, 1024}, {4, 1024}, {3, 1024}, {6, 512}, {2, 2048}};
const int8_t kKeys[] = {0, 1, 2, -1, -2, 3, -3, 0};
// Lengths in measures: a time or key draw holds for its whole segment.
const int kTimeSegment = 24, kKeySegment = 16, kClefSegment = 40, kRepeatBlock = 32;

// Staff clefs by staff, and the clef each changes to for a while.
struct ClefRow {
    int16_t clef, changed;
};
const ClefRow kClefRows[] = {{0, 1}, {0, 1}, {3, 2}, {1, 0}};

// Rhythm cells that fill one quarter beat or more: durations as (value, dots).
struct CellNote {
    int16_t value;
    int dots;
};
struct Cell {
    int length;  // host units
    int count;
    CellNote notes[4];
};
// Order matters: Fill takes the first six cells, all 1024 long, as fillers for a short remainder,
// and draws the slow layer from index 6 on. A new quarter-length cell belongs among the first six,
// with the literal 6 in Fill raised to match.
const Cell kCells[] = {
    {1024, 1, {{1024, 0}}},
    {1024, 2, {{512, 0}, {512, 0}}},
    {1024, 2, {{512, 0}, {512, 0}}},
    {1024, 2, {{512, 1}, {256, 0}}},
    {1024, 4, {{256, 0}, {256, 0}, {256, 0}, {256, 0}}},
    {1024, 3, {{256, 0}, {256, 0}, {512, 0}}},
    {2048, 1, {{2048, 0}}},
    {2048, 2, {{1024, 1}, {512, 0}}},
    {3072, 1, {{2048, 1}}},
    {4096, 1, {{4096, 0}}},
};
const int kCellCount = sizeof(kCells) / sizeof(kCells[0]);

// The weights keep streams apart: with measures up to 32767 the measure term stays below one staff
// step, and salts below 131 stay below one measure step.
uint64_t Mix(uint64_t seed, int staff, int measure, int salt) {
    return seed * 1000003ull + (uint64_t)staff * 7919ull * 65536ull + (uint64_t)measure * 131ull +
           (uint64_t)salt;
}

// A pitch pool around a centre, so that pitches recur within a measure.
struct PitchPool {
    int16_t steps[4];
};

// The centre lies in 1..6 and each step within three of it, so steps run from -2 to 9. The four
// may coincide.
PitchPool MakePool(Random& r) {
    PitchPool pool;
    int centre = 1 + r.below(6);
    for (int16_t& step : pool.steps) step = (int16_t)(centre - 3 + r.below(7));
    return pool;
}

// Fills one layer with figures of `length` host units.
class LayerPlanner {
public:
    // Building the pool already takes five draws from the shared generator. A planner also
    // remembers alterations in altered_, so it serves one layer of one measure; reuse would carry
    // accidentals over the barline.
    LayerPlanner(Random& r, bool busy) : r_(r), busy_(busy), pool_(MakePool(r)) {}

    void Fill(int length, bool triplet, std::vector<PlannedFigure>* out) {
        int used = 0;
        // Three notes of value 512 sound in the time of two, so they use up 1024 units, not 1536.
        if (triplet && length >= 1024) {
            for (int i = 0; i < 3; ++i) {
                PlannedFigure f = Figure(512, 0, false);
                f.tuplet = i == 0 ? kTupletFirst : (i == 1 ? kTupletMiddle : kTupletLast);
                out->push_back(f);
            }
            used = 1024;
        }
        while (used < length) {
            const Cell* cell = &kCells[busy_ ? r_.below(kCellCount) : 6 + r_.below(kCellCount - 6)];
            // A cell too long for the rest is replaced by one of 1024 units. In 3/4 (3072), a 2048
            // cell leaves 1024, so a second 2048 gives way to a quarter-length cell. As lengths
            // are multiples of 1024, the layer ends exactly full.
            if (cell->length > length - used) cell = &kCells[busy_ ? r_.below(6) : 0];
            for (int i = 0; i < cell->count; ++i)
                out->push_back(Figure(cell->notes[i].value, cell->notes[i].dots, r_.chance(12)));
            used += cell->length;
        }
        if (busy_) {
            // Ties come first because they can turn a rest into a note, and AddSlur looks at which
            // figures are rests.
            AddTies(out);
            AddSlur(out);
        }
    }

private:
    int16_t PoolStep() { return pool_.steps[r_.below(4)]; }

    // The alteration of `step` in this measure: a step altered earlier keeps its alteration
    // (held, not shown again); otherwise a quarter of the notes get one.
    PlannedNote Pitch(int16_t step) {
        PlannedNote note{step, 0, false, false, false};
        // Keyed by step, so chord notes and later figures share one memory.
        auto held = altered_.find(step);
        if (held != altered_.end()) {
            note.alteration = held->second;
        } else if (r_.chance(25)) {
            note.alteration = r_.chance(50) ? 1 : -1;
            note.accidentalShown = true;
            altered_[step] = note.alteration;
        }
        return note;
    }

    PlannedFigure Figure(int16_t value, int dots, bool rest) {
        PlannedFigure f{};
        f.value = value;
        f.dots = dots;
        f.rest = rest;
        // 0 is a valid chord index, so the zeroed struct needs an explicit "none".
        f.chordSymbol = -1;
        if (rest) return f;
        // Stacked thirds and the octave above the root: root 3 with four notes gives 3, 5, 7 and
        // 10.
        static const int16_t kChordSteps[PLAN_MAX_CHORD_NOTES] = {0, 2, 4, 7};
        int16_t root = PoolStep();
        // busy_ is tested first, so the slow layer makes no draw here and always has single notes.
        f.noteCount = busy_ && r_.chance(20) ? 2 + r_.below(3) : 1;
        for (int i = 0; i < f.noteCount; ++i) f.notes[i] = Pitch((int16_t)(root + kChordSteps[i]));
        f.stemUp = busy_ ? root < 4 : false;
        if (busy_ && r_.chance(12)) f.articulation = (uint16_t)(1 + r_.below(PLAN_ARTICULATIONS));
        if (busy_ && r_.chance(4)) f.expression = (uint16_t)(5 + r_.below(3));
        return f;
    }

    // A single note tied to the next figure, which becomes the same note.
    void AddTies(std::vector<PlannedFigure>* figures) {
        // Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from wrapping
        // round to a huge bound.
        for (size_t i = 0; i + 1 < figures->size(); ++i) {
            PlannedFigure& a = (*figures)[i];
            PlannedFigure& b = (*figures)[i + 1];
            if (a.rest || a.noteCount != 1 || a.tuplet != kNoTuplet || b.tuplet != kNoTuplet ||
                !r_.chance(10))
                continue;
            // The second figure keeps its value and dots but loses its own pitches, so a rest or a
            // chord here becomes the tied single note.
            b.rest = false;
            b.noteCount = 1;
            b.stemUp = a.stemUp;
            b.notes[0] = a.notes[0];
            b.notes[0].accidentalShown = false;
            a.notes[0].tieStart = true;
            b.notes[0].tieEnd = true;
            b.notes[0].tieStart = false;
            // Skips the figure just tied, so ties come in pairs and never chain.
            ++i;
        }
    }

    // One slur over three or four notes in four measures of ten.
    void AddSlur(std::vector<PlannedFigure>* figures) {
        if (!r_.chance(40) || figures->size() < 4) return;
        // Stopping four figures from the end leaves room for the longest slur: with 4 figures
        // first is 0 and last is 2 or 3.
        size_t first = (size_t)r_.below((int)figures->size() - 3);
        size_t last = first + 2 + (size_t)r_.below(2);
        if (last >= figures->size()) last = figures->size() - 1;
        // A rest at either end drops the slur; rests between the ends are allowed.
        if ((*figures)[first].rest || (*figures)[last].rest) return;
        (*figures)[first].slur = true;
        (*figures)[last].slur = true;
    }

    Random& r_;
    bool busy_;
    PitchPool pool_;
    std::map<int16_t, int16_t> altered_;
};

}  // namespace

const char* PlanVerseText(int verse) {
    return verse >= 1 && verse <= PLAN_VERSES ? kVerses[verse - 1] : "";
}

PlannedMeasure PlanMeasure(const ScoreSize& size, int measure) {
    PlannedMeasure m{};
    // Measures count from 1, so 1 to 24 give segment 0 and 25 opens segment 1. Seeding by segment
    // makes its measures agree, and staff 0 makes all staves share the result.
    Random timeRandom(Mix(size.seed, 0, (measure - 1) / kTimeSegment, 1));
    const TimeRow& time = kTimes[timeRandom.below((int)(sizeof(kTimes) / sizeof(kTimes[0])))];
    m.beats = time.beats;
    m.beatDuration = time.beatDuration;
    Random keyRandom(Mix(size.seed, 0, (measure - 1) / kKeySegment, 2));
    // sizeof serves as the element count only because the keys are one byte each.
    m.keyCount = kKeys[keyRandom.below((int)sizeof(kKeys))];
    // Each block of 32 repeats eight measures: 17 to 24, then 49 to 56, and so on.
    int inBlock = (measure - 1) % kRepeatBlock;
    m.startRepeat = inBlock == 16;
    m.endRepeat = inBlock == 23;
    m.finalBarline = measure == size.measures;
    // Measures 25, 75, 125 and so on.
    if (measure % 50 == 25) m.expression = 8;
    return m;
}

int16_t PlanClef(const ScoreSize&, int staff, int measure) {
    const ClefRow& row = kClefRows[(staff - 1) % (int)(sizeof(kClefRows) / sizeof(kClefRows[0]))];
    // Every fifth segment of 40 measures has the other clef: 161 to 200, then 361 to 400.
    bool changed = ((measure - 1) / kClefSegment) % 5 == 4;
    return changed ? row.changed : row.clef;
}

void PlanLayers(const ScoreSize& size, int staff, int measure, const PlannedMeasure& attributes,
                PlannedLayers* out) {
    int length = attributes.beats * attributes.beatDuration;
    Random r(Mix(size.seed, staff, measure, 3));
    // Emptied here so that a caller can pass the same object for measure after measure.
    for (auto& figures : out->figures) figures.clear();

    std::vector<PlannedFigure>& first = out->figures[0];
    LayerPlanner(r, true).Fill(length, measure % 4 == 0, &first);
    // Layer 2 on every other staff, in a third of its measures: a slower second voice.
    if (staff % 2 == 0 && r.chance(33))
        LayerPlanner(r, false).Fill(length, false, &out->figures[1]);

    // The measure's first note carries its chord symbol, its lyric and, every fourth
    // measure, a dynamic.
    for (PlannedFigure& f : first) {
        if (f.rest) continue;
        f.chordSymbol = r.below(kPlanChordCount);
        // Measure 33 starts verse 2 at syllable 1; after 8 x 32 = 256 measures the first verse
        // returns.
        f.lyricVerse = (int16_t)(1 + ((measure - 1) / PLAN_VERSE_SYLLABLES) % PLAN_VERSES);
        f.lyricSyllable = (int16_t)(1 + (measure - 1) % PLAN_VERSE_SYLLABLES);
        // Overwrites a text expression that Figure may have given this note.
        if (measure % 4 == 1) f.expression = (uint16_t)(1 + r.below(4));
        break;
    }
}

void KeyAlterations(int keyCount, int alterations[7]) {
    for (int letter = 0; letter < 7; ++letter)
        alterations[letter] = HostKeyAlteration(keyCount, letter);
}

// The major key's tonic; the tonics repeat every seven fifths.
int KeyTonicStep(int keyCount) { return HostKeyTonic(keyCount % 7, 0); }

}  // namespace zbench
