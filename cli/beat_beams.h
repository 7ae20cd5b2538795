// Beams for a MusicXML score that carries none: the host keeps no beams, and Verovio draws
// what the score says, so without them every eighth would stand alone with its flag. Notes
// of an eighth or shorter are beamed within each beat of their voice, as a musician writes
// them by default (a beat of a compound time is three of its eighths).
#pragma once
#include <pugixml.hpp>

namespace zcli {

// Adds <beam number="1"> begin/continue/end to the notes of each beat group; a score that
// has a beam anywhere is left as it is. Returns the groups beamed.
int AddBeatBeams(pugi::xml_document* score);

}  // namespace zcli
