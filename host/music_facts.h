/* The host's music facts, written once: where each clef puts a pitch on the staff, the tonic
 * of each key signature, and the order in which a signature adds its accidentals. Plain C,
 * like the rest of host/, so that the plug-ins and every host-side reader take them from here.
 * Letters are C 0 .. B 6; a staff position is 0 on the bottom line, one per line and space. */
#pragma once
#include <stdint.h>

/* A clef: staff position = steps from middle C + positionOffset - 2. */
typedef struct HostClefFacts {
    int16_t number; /* the host's clef number */
    int16_t positionOffset;
} HostClefFacts;

static const HostClefFacts kHostClefs[] = {
    {0, 0},    /* treble */
    {1, 6},    /* alto */
    {2, 8},    /* tenor */
    {3, 12},   /* bass */
    {4, 0},    /* percussion (box) */
    {5, 7},    /* treble, octave below */
    {6, 19},   /* bass, octave below */
    {7, 10},   /* baritone (F) */
    {8, -2},   /* old bass (F on the top line) */
    {9, 15},   /* tenor, octave below */
    {10, 4},   /* mezzo-soprano */
    {11, 2},   /* soprano */
    {12, 0},   /* percussion (two lines) */
    {13, -7},  /* treble, octave above */
    {14, 5},   /* bass, octave above */
    {15, 0},   /* none */
    {101, 0},  /* tablature */
};

/* The clef's facts; null for a number the host does not know. */
static inline const HostClefFacts* HostFindClef(int number) {
    for (unsigned i = 0; i < sizeof kHostClefs / sizeof kHostClefs[0]; ++i)
        if (kHostClefs[i].number == number) return &kHostClefs[i];
    return 0;
}

/* Staff position of a pitch `step` diatonic steps from middle C; a clef the host does not
 * know reads as treble. */
static inline int HostStaffPosition(int clef, int step) {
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

static const HostKeyTonics kHostKeyTonics[] = {
    {-7, 0, 5}, {-6, 4, 2}, {-5, 1, 6}, {-4, 5, 3}, {-3, 2, 0}, {-2, 6, 4}, {-1, 3, 1}, {0, 0, 5},
    {1, 4, 2},  {2, 1, 6},  {3, 5, 3},  {4, 2, 0},  {5, 6, 4},  {6, 3, 1},  {7, 0, 5},
};

/* The tonic letter of the key with `count` accidentals in `mode` (0 major, 1 minor); 0 for a
 * count or mode outside those. */
static inline int HostKeyTonic(int count, int mode) {
    if (count < -7 || count > 7 || (mode != 0 && mode != 1)) return 0;
    return mode == 0 ? kHostKeyTonics[count + 7].majorTonic : kHostKeyTonics[count + 7].minorTonic;
}

/* The letters a signature sharpens, in order (F C G D A E B); its flats go the other way. */
static const int8_t kHostSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};
