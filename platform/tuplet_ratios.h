// How much time a tuplet of the package takes. The package names a tuplet's number of notes
// only, so the number it stands for is the conventional one for that count, unless the
// layer's written time and the measure's time settle another ratio: two notes in the time of
// one (a two-note tremolo), 4:3, 5:3, 6:5 or 6:9 fill the measure where the conventional
// ratio would leave it over-full or short.
#pragma once
#include <cstdint>
#include <vector>

namespace zhost {

struct TupletSpan {
    int number = 0;       // the tuplet's notes (TUPLENUMBER)
    int64_t written = 0;  // the written time of its figures, in host units
    int reference = 0;    // set: the notes it stands for; 0 when no ratio is settled
};

// Settles the reference of each tuplet of one layer of one measure. `measure` is the
// measure's time (0 when not known), `untupled` the written time of the layer's other
// figures, `measureFilled` true when another layer of the measure, without tuplets, fills
// the measure's time. The conventional ratio stays where it fills the measure, where no
// other ratio does, and where the measure is short in every layer (a pickup). Where the
// conventional ratio over-fills the measure and no ratio of one kind of tuplet fills it,
// every reference is 0 and the result is false.
bool SettleTupletReferences(int64_t measure, int64_t untupled, bool measureFilled,
                            std::vector<TupletSpan>* tuplets);

// The conventional number of notes that `number` notes of a tuplet stand for: the largest
// power of two below it (2 for 3, 4 for 5 to 7, 8 for 9 to 15), and for a power of two one
// and a half times it (2 in the time of 3, 4 in the time of 6). 0 for a number below 2 or
// too large for the host.
int ConventionalTupletReference(int number);

}  // namespace zhost
