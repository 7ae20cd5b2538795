// `render`: draws a document as pages of music in SVG. Staves with their names, clefs, key
// and time signatures, barlines and repeat signs, endings, segno and coda signs, noteheads on
// their staff positions with ledger lines, stems, flags and beams, dots, accidentals, rests,
// chords, ties, slurs and tuplet numbers, articulations and dynamics, chord symbols, sung
// syllables and text expressions; systems are laid across the page width and pages filled
// with systems from the top.
#pragma once
#include <string>
#include <vector>

#include "cli/page_sizes.h"
#include "cli/score_model.h"
#include "cli/symbol_meanings.h"

namespace zcli {

// One complete SVG document per page, sized in millimetres for the paper.
// `meanings` name the articulations and dynamics.
std::vector<std::string> RenderPages(const ScoreFacts& score, const SymbolMeanings& meanings,
                                     const PageSize& size);
// The pages one below the other in one SVG, for a single drawing file.
std::string StackPages(const std::vector<std::string>& pages, const PageSize& size);
// A web page that shows the pages on a grey desk, with `title` (plain text) as its title.
std::string RenderHtml(const std::vector<std::string>& pages, const std::string& title);

}  // namespace zcli
