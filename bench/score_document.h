// Builds the planned synthetic score (bench/score_plan.h) as a host document: staves with
// their names, measures with time, key, repeats and barlines, clef changes, the entry frames
// of layers 1 and 2, and every record the entries refer to (tuplets, articulations,
// expressions and their definitions, chord symbols and suffixes, lyrics and verse texts,
// measure expressions). MappingTableText() is the mapping table that gives all of those
// symbols a template.
#pragma once
#include <string>

#include "bench/score_plan.h"
#include "platform/document.h"

namespace zbench {

// Fills an empty document.
void BuildScoreDocument(const ScoreSize& size, zhost::Document& document);

// The contents of ExportZORVEXML.tab for the generated scores.
std::string MappingTableText();

}  // namespace zbench
