// What a part score carries that the importer does not build: its horizontal symbols (ties,
// slurs, tuplets, hairpins, ...) and the grace figures it marks as small figures. They are
// counted while the score is read, and at the score's end tag the report log says, kind by
// kind, how many stayed behind, so that the loss is never silent.
#pragma once
#include <cstdint>
#include <xercesc/sax/AttributeList.hpp>
#include "import/score_reader.h"

// A score element begins: the counts start again from 0, for staff `staffNumber`.
void StartUnbuiltCounts(int16_t staffNumber);
// A horizontal of TYPE `type` was read; types outside the vocabulary are not counted (their
// value is reported on its own).
void CountUnbuiltHorizontal(const char* type);
// A note, chord or rest was read: SIZE "SMALL" without STATUS "GRACED" comes back plain.
void CountSmallFigure(const xercesc::AttributeList& attributes);
// The score's end tag: one report log line per kind of horizontal read and one for the small
// figures, each only when there was one.
void EndScore(ScoreReader& reader);
