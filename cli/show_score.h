// The `show` command's readable account of a document: the staves with their names and
// line counts, then measure by measure the time and key signature, barline and repeat
// marks, and per staff the clef and each layer's figures in a compact form (pitch names
// with octave and accidental, note values with dots, rests, chords, stems, grace and
// hidden marks).
#pragma once
#include <cstdio>
#include <string>

#include "cli/score_model.h"

namespace zcli {

void PrintScore(const ScoreFacts& score, FILE* out);

// One figure as `show` prints it: "D5/4v", "G3+B3+D4/2.^", "rest/8", "grace:A5/8^",
// "(3)D5/8v" for the first figure of a triplet.
std::string FigureText(const FigureFacts& figure);

}  // namespace zcli
