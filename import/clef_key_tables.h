// The host values that the importer attaches to the clef and key names of the format: host
// clef numbers, and key codes with their host key words. The clefs' offsets, the tonics and
// the alterations of the signatures are the host's music facts (host/music_facts.h).
#pragma once
#include <cstdint>

// Host clef number of a clef name; false (and *clef 0) for a name the format does not know.
bool FindHostClef(const char* name, int32_t* clef);
// Steps from the bottom staff line to the tonic line of the clef's staff, by host clef number
// (0 for numbers without an entry).
int ClefOffset(int32_t clef);

constexpr int kKeyCodeMin = 1;
constexpr int kKeyCodeMax = 30;
// Key code 1..30 of a key name; 0 when the name is unknown.
int32_t FindKeyCode(const char* name);
// The measure record's key word of a code: high byte 1 for minor, low byte the signed count
// of sharps (positive) or flats (negative). Only meaningful for codes 1..30.
uint16_t KeyWordOf(int32_t code);
// Pitch letter of the key's tonic (C 0 ... B 6); 0 for code 0 and codes beyond 30.
int TonicStep(int32_t code);
// Semitones the key signature of `code` gives pitch letter `letter` (C 0 ... B 6): +1 for a
// letter among its sharps, -1 among its flats, 0 otherwise and for unknown codes.
int KeyAlteration(int32_t code, int letter);
// Pitch letter (C 0 ... B 6) of a note displacement in a key: (displacement + tonic) mod 7.
int PitchLetter(int displacement, int32_t code);
