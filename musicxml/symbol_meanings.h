// What a document's articulation numbers and one-character expressions mean, for writing
// them as MusicXML. A document read from MusicXML uses the bridge's own numbering (the
// tables of musicxml_tables.h); any other document means what the mapping table beside it
// says, so its templates are matched with the bridge's to find each symbol.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "musicxml/musicxml_tables.h"

namespace zmusicxml {

struct SymbolMeanings {
    std::map<uint16_t, const ArticulationRow*> articulations;  // by articulation definition
    std::map<uint16_t, const DynamicRow*> dynamics;            // by text expression definition
};

SymbolMeanings BridgeMeanings();
// The meanings the table's lines give; numbers it does not define keep the bridge's.
SymbolMeanings MeaningsOfTable(const std::string& tableText);

}  // namespace zmusicxml
