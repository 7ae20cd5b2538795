// Writes a HostScore as a MusicXML 3.1 partwise score: staves (adjacent staves with the same
// names form one part), measures with their times, keys, clefs, barlines, repeats and
// endings, the layers as voices separated by <backup>, and on the entries their ties, slurs,
// tuplets, grace notes, noteheads, accidentals, articulations, dynamics, words, chord
// symbols and lyrics; page texts become credits.
#pragma once
#include <pugixml.hpp>

#include "musicxml/host_score.h"
#include "musicxml/symbol_meanings.h"

namespace zmusicxml {

// `meanings` says what the articulation numbers and one-character expressions stand for.
void WriteMusicXml(const HostScore& score, pugi::xml_document* doc,
                   const SymbolMeanings& meanings = BridgeMeanings());

}  // namespace zmusicxml
