// `render`: draws a document as a page of music in SVG, and an HTML page that holds it.
// Staves with their names, clefs, key and time signatures, barlines and repeat signs,
// endings, segno and coda signs, noteheads on their staff positions with ledger lines,
// stems, flags, dots, accidentals, rests, chords, ties, slurs and tuplet numbers, chord
// symbols, sung syllables and text expressions; systems are laid across the page width.
// Beams and finer engraving are left out.
#pragma once
#include <string>

#include "cli/score_model.h"

namespace zcli {

constexpr double kPageWidth = 1000;

std::string RenderSvg(const ScoreFacts& score);
// A page that shows the SVG on white, with `title` (plain text) as its title.
std::string RenderHtml(const std::string& svg, const std::string& title);

}  // namespace zcli
