// Key signatures as the host counts them: the tonic of the major and the minor key of each
// count of sharps (+) or flats (-), and the order in which a signature adds its accidentals.
#pragma once

namespace zcli {

// The letter (C 0 .. B 6) a key signature adds its i-th sharp to (i from 0); its flats are
// added in the reverse order.
int SharpLetter(int i);
int FlatLetter(int i);

// The tonic letter (C 0 .. B 6) of the key with `count` accidentals (-7..7) in `mode`
// (0 major, 1 minor); 0 for a count or mode outside those.
int KeyTonic(int count, int mode);

// +1 when the key with `count` accidentals sharpens the letter (C 0 .. B 6), -1 when it
// flattens it, else 0.
int KeyAlteration(int count, int letter);

}  // namespace zcli
