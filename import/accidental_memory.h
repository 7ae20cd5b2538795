// Accidentals hold to the end of the measure. The exporter writes an accidental element only
// where the notation shows one, so a later note of the same pitch letter and octave in the
// same layer and measure carries the earlier alteration without an element. This memory
// keeps, for the layer of the measure being built, the alteration last set for each pitch
// (letter and octave); a new note starts from it instead of from the key signature.
#pragma once
#include <cstdint>

// Forgets every alteration: a measure or a layer begins.
void ForgetAlterations();
// The alteration (relative to the key, as the note record holds it) last set for the note
// of `displacement` in key `keyCode`; 0 when none was set.
int16_t RememberedAlteration(int displacement, int32_t keyCode);
void RememberAlteration(int displacement, int32_t keyCode, int16_t alteration);
