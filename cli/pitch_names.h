// How the host's numbers read as music: key signatures, sounding pitches, note values and
// time signatures. The host stores a note as diatonic steps from the key's tonic (in the
// octave that starts at middle C) plus an alteration against the key signature; these
// helpers turn that into the pitch a musician names ("F#4").
#pragma once
#include <cstdint>
#include <string>

#include "cli/key_table.h"

namespace zcli {

// A key value of the measure record: high byte the mode (0 major, 1 minor), low byte the
// signed count of sharps (+) or flats (-). Values from 0x4000 up (or negative) are
// non-standard keys, which are read as C major for pitch names.
struct KeyFacts {
    uint16_t value = 0;  // the key value as the measure record holds it
    bool standard = true;
    int count = 0;      // -7..7
    int mode = 0;       // 0 major, 1 minor, other: neither
    int tonicStep = 0;  // letter index of the tonic: C 0 .. B 6
};
KeyFacts ReadKey(uint16_t keyValue);
// "G major", "E minor", "F# major"; "non-standard key 0x4001" for the rest.
std::string KeyName(const KeyFacts& key);

// A sounding pitch: diatonic steps from middle C (C4 = 0, B3 = -1) and the alteration in
// semitones from the natural note.
struct Pitch {
    int step = 0;
    int alter = 0;
};
Pitch SoundingPitch(int displacement, int alteration, const KeyFacts& key);
// "C4", "F#5", "Bb3", "G##2", "Ebb4".
std::string PitchText(const Pitch& pitch);
int PitchLetter(int step);  // C 0 .. B 6, also for steps below middle C
int PitchOctave(int step);  // 4 for middle C's octave

// A duration in host units (1024 per quarter) as an undotted note value and its dots.
// False when no note value with 0 to 3 dots gives it.
bool SplitDuration(int units, int* baseUnits, int* dots);
// "4" for a quarter, "8." for a dotted eighth, "1" whole, "2M" breve, "4M" four wholes;
// the units themselves ("700u") when the duration is no note value.
std::string DurationText(int units);

// The time signature the format writes for a measure's beats and beat duration: a dotted
// beat counts three of the next smaller value (2 beats of 1536 are 6/8). False for a beat
// duration that is no note value; then the numerator is the beats and the denominator 4.
bool TimeSignature(int beats, int beatDuration, int* numerator, int* denominator);

}  // namespace zcli
