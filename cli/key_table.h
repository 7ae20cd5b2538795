// Key signatures as the host counts them (host/music_facts.h): the tonic of the major and the
// minor key of each count of sharps (+) or flats (-), and the letters a signature alters.
#pragma once

namespace zcli {

// The tonic letter (C 0 .. B 6) of the key with `count` accidentals (-7..7) in `mode`
// (0 major, 1 minor); 0 for a count or mode outside those.
int KeyTonic(int count, int mode);

// +1 when the key with `count` accidentals sharpens the letter (C 0 .. B 6), -1 when it
// flattens it, else 0.
int KeyAlteration(int count, int letter);

}  // namespace zcli
