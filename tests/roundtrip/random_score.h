// Random but valid host documents for the round trip, from a seed: the same seed builds the
// same document on every run, so a failing seed can be replayed alone.
//
// The content is limited to what the package can carry (see the list in
// test_roundtrip.cpp): clefs that import as themselves, keys of -7 to 7 accidentals, the
// exporter's beat durations, barline kinds with start and end repeats, notes, chords and
// rests of every note value with 0 to 3 dots, alterations -2 to +2 (often repeated on one
// pitch within a measure, so that accidentals held in the measure are exercised), stems,
// grace and hidden figures, the flags the exporter only logs, and within a layer of a
// measure ties between neighbouring figures, tuplet groups with their conventional ratios
// and a slur; and, when asked for, the marks of the bundled sample's mapping table.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/document.h"

namespace roundtrip {

// A small deterministic generator (xorshift), so that a seed means the same document with
// any standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next();
    int below(int n) { return (int)(next() % (uint32_t)n); }         // 0..n-1
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }  // lo..hi
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t state_;
};

struct ScoreShape {
    int maxStaves = 4;
    int maxMeasures = 8;
    int maxFigures = 6;            // per layer of one measure
    bool sixtyFourthBeats = true;  // 3/64 and its multiples (a beat of 192 units)
    // Articulations, expressions, texts and chord symbols on figures, measure expressions
    // and repeat texts, by the numbers and chord names of the bundled sample's mapping table
    // (samples/ExportZORVEXML.tab), which must then be beside the package.
    bool marks = false;
};

// The characters of the music font that the sample table's single-character lines stand
// for, by their DYNAMIC values, as the completion needs them to restore the marks.
std::vector<std::pair<std::string, char>> SampleSignGlyphs();

void BuildRandomScore(uint64_t seed, const ScoreShape& shape, zhost::Document& document);

}  // namespace roundtrip
