#include "import/accidental_memory.h"

#include "import/clef_key_tables.h"

namespace {

// A measure's layer rarely holds more than a few altered pitches; beyond this many distinct
// pitches the further ones are simply not remembered.
constexpr int kAlterationMemorySize = 128;

struct RememberedPitch {
    int step;  // diatonic steps from the C at middle C: letter and octave
    int16_t alteration;
};

RememberedPitch gPitches[kAlterationMemorySize];
int gPitchCount = 0;

// The displacement counts from the tonic; adding the tonic step counts from C, so that the
// same letter and octave give the same step whatever the key.
int PitchStep(int displacement, int32_t keyCode) { return displacement + TonicStep(keyCode); }

}  // namespace

void ForgetAlterations() { gPitchCount = 0; }

int16_t RememberedAlteration(int displacement, int32_t keyCode) {
    int step = PitchStep(displacement, keyCode);
    for (int i = 0; i < gPitchCount; ++i)
        if (gPitches[i].step == step) return gPitches[i].alteration;
    return 0;
}

void RememberAlteration(int displacement, int32_t keyCode, int16_t alteration) {
    int step = PitchStep(displacement, keyCode);
    for (int i = 0; i < gPitchCount; ++i)
        if (gPitches[i].step == step) {
            gPitches[i].alteration = alteration;
            return;
        }
    if (gPitchCount < kAlterationMemorySize) gPitches[gPitchCount++] = {step, alteration};
}
