/* The host's music facts, written once: where each clef puts a pitch on the staff, the tonic
 * of each key signature, the order in which a signature adds its accidentals, and the
 * durations the host counts in. Plain C, like the rest of host/, so that the plug-ins and
 * every host-side reader take them from here; each reader keeps beside them only its own
 * names and texts, keyed by the host's numbers. In C++ the tables and their look-ups are
 * constant expressions, so that a module can check its own rows against them at compile time.
 * Letters are C 0 .. B 6; a staff position is 0 on the bottom line, one per line and space. */
#pragma once
#include <stdint.h>

#ifdef __cplusplus
#define HOST_FACTS_TABLE static constexpr
#define HOST_FACTS_FN static inline constexpr
#else
#define HOST_FACTS_TABLE static const
#define HOST_FACTS_FN static inline
#endif

/* A clef: staff position = steps from middle C + positionOffset - 2. The base offset is the
 * position offset of the clef without its octave sign: the octave clefs differ from their
 * plain clef by 7 in the position offset and keep its base offset, by which a pitch's octave
 * is counted for its accidentals. */
typedef struct HostClefFacts {
    int16_t number; /* the host's clef number */
    int16_t positionOffset;
    int16_t baseOffset;
} HostClefFacts;

HOST_FACTS_TABLE HostClefFacts kHostClefs[] = {
    {0, 0, 0},   /* treble */
    {1, 6, 6},   /* alto */
    {2, 8, 8},   /* tenor */
    {3, 12, 12}, /* bass */
    {4, 0, 0},   /* percussion (box) */
    {5, 7, 0},   /* treble, octave below */
    {6, 19, 12}, /* bass, octave below */
    {7, 10, 10}, /* baritone (F) */
    {8, -2, 12}, /* old bass (F on the top line) */
    {9, 15, 8},  /* tenor, octave below */
    {10, 4, 4},  /* mezzo-soprano */
    {11, 2, 2},  /* soprano */
    {12, 0, 0},  /* percussion (two lines) */
    {13, -7, 0}, /* treble, octave above */
    {14, 5, 12}, /* bass, octave above */
    {15, 0, 0},  /* none */
    {101, 0, 0}, /* tablature */
};

#define HOST_CLEF_COUNT (sizeof kHostClefs / sizeof kHostClefs[0])

/* The clef's facts; null for a number the host does not know. */
HOST_FACTS_FN const HostClefFacts* HostFindClef(int number) {
    for (unsigned i = 0; i < HOST_CLEF_COUNT; ++i)
        if (kHostClefs[i].number == number) return &kHostClefs[i];
    return 0;
}

/* Staff position of a pitch `step` diatonic steps from middle C; a clef the host does not
 * know reads as treble. */
HOST_FACTS_FN int HostStaffPosition(int clef, int step) {
    const HostClefFacts* facts = HostFindClef(clef);
    return step + (facts ? facts->positionOffset : 0) - 2;
}

/* The middle line of a five-line staff. */
#define HOST_MIDDLE_LINE_POSITION 4

/* The tonic letter of the major and the minor key of each accidental count, -7 .. 7. */
typedef struct HostKeyTonics {
    int8_t count;
    int8_t majorTonic;
    int8_t minorTonic;
} HostKeyTonics;

HOST_FACTS_TABLE HostKeyTonics kHostKeyTonics[] = {
    {-7, 0, 5}, {-6, 4, 2}, {-5, 1, 6}, {-4, 5, 3}, {-3, 2, 0}, {-2, 6, 4}, {-1, 3, 1}, {0, 0, 5},
    {1, 4, 2},  {2, 1, 6},  {3, 5, 3},  {4, 2, 0},  {5, 6, 4},  {6, 3, 1},  {7, 0, 5},
};

/* The tonic letter of the key with `count` accidentals in `mode` (0 major, 1 minor); 0 for a
 * count or mode outside those. */
HOST_FACTS_FN int HostKeyTonic(int count, int mode) {
    if (count < -7 || count > 7 || (mode != 0 && mode != 1)) return 0;
    return mode == 0 ? kHostKeyTonics[count + 7].majorTonic : kHostKeyTonics[count + 7].minorTonic;
}

/* The letters a signature sharpens, in order (F C G D A E B); its flats go the other way. */
HOST_FACTS_TABLE int8_t kHostSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};

/* The i-th letter (0 .. 6) a signature sharpens, and the i-th it flattens (B E A D G C F). */
HOST_FACTS_FN int HostSharpLetter(int i) { return kHostSharpOrder[i]; }
HOST_FACTS_FN int HostFlatLetter(int i) { return kHostSharpOrder[6 - i]; }

/* What a signature of `count` accidentals (sharps positive, flats negative) does to
 * `letter`: +1 sharpened, -1 flattened, 0 neither. A count beyond seven alters all seven. */
HOST_FACTS_FN int HostKeyAlteration(int count, int letter) {
    int n = count > 7 ? 7 : count < -7 ? 7 : count < 0 ? -count : count;
    for (int i = 0; i < n; ++i)
        if ((count > 0 ? HostSharpLetter(i) : HostFlatLetter(i)) == letter)
            return count > 0 ? 1 : -1;
    return 0;
}

/* Durations, in the host's units. */
#define HOST_UNITS_PER_QUARTER 1024
#define HOST_UNITS_PER_WHOLE 4096

/* The beat durations of the host's time signatures: a beat of a plain note value counts one
 * of it, a dotted beat three of the next smaller value (two beats of 1536 units are 6/8). */
typedef struct HostBeatFacts {
    int16_t beatDuration; /* host units */
    int16_t multiplier;
    int16_t denominator;
} HostBeatFacts;

HOST_FACTS_TABLE HostBeatFacts kHostBeats[] = {
    {128, 1, 32}, {192, 3, 64}, {256, 1, 16}, {384, 3, 32}, {512, 1, 8},  {768, 3, 16},
    {1024, 1, 4}, {1536, 3, 8}, {2048, 1, 2}, {3072, 3, 4}, {4096, 1, 1},
};

/* The beat's facts; null for a beat duration the host's time signatures do not have. */
HOST_FACTS_FN const HostBeatFacts* HostFindBeat(int beatDuration) {
    for (unsigned i = 0; i < sizeof kHostBeats / sizeof kHostBeats[0]; ++i)
        if (kHostBeats[i].beatDuration == beatDuration) return &kHostBeats[i];
    return 0;
}
