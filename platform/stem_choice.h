// Stems the host chooses. A figure whose source gave no stem direction (MusicXML without
// <stem>) is kept in the document as a free stem; the host then points it as a notation
// program does: up for a note below the middle line, down on it or above it, and for a chord
// by the note farthest from the middle line (down when two are as far). What it chose is the
// entry's stemUp flag, which is what a plug-in reads.
#pragma once
#include "platform/document.h"

namespace zhost {

// Points the stem of every free-stem entry of the document.
void ChooseFreeStems(Document& document);

}  // namespace zhost
