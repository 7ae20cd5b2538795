// The host's completion of an import. The importer builds no tie, slur or tuplet and reads a
// grace figure's SIZE "SMALL" without effect; the package carries them all. After the
// importer's run, the host reads the part score documents the importer read once more and
// restores on the document the importer built, through the document's own interfaces:
// - ties: tie start on the start note, tie end on the end note;
// - tuplets: the tuplet-start flag and a tuplet record on the start entry (the number of
//   notes, the number they stand for, placement and line), the in-tuplet mark on the later
//   entries of the same layer up to the end; the number they stand for is the one the
//   layer's written time and the measure's time settle (platform/tuplet_ratios.h);
// - slurs: the slur mark on the start entry and on the end entry;
// - grace figures: the grace flag.
// A horizontal addresses its ends by the measure element's ID, the layer and the figure's ID
// in it (and for a tie on a chord the chord note's ID); each address is mapped to the entry
// and note the importer built for that figure. A horizontal that cannot be restored is
// reported, one line each, and left alone.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/document.h"
#include "platform/part_score_reader.h"

namespace zhost {

struct CompletionCounts {
    int ties = 0;
    int tuplets = 0;
    int slurs = 0;
    int graces = 0;
    int problems = 0;
};

using CompletionReport = std::function<void(const std::string& line)>;

// Completes the import of `partDocuments` (the score documents the importer read, in its
// order; see platform/imported_documents.h) on `document`, which holds what the importer
// built from them.
CompletionCounts CompleteImport(Document& document, const std::vector<std::string>& partDocuments,
                                const CompletionReport& report);
// The same from the score documents read once (platform/part_score_reader.h), so that the
// marks' completion reads them no second time.
CompletionCounts CompleteImport(Document& document, PartScores& scores,
                                const CompletionReport& report);

}  // namespace zhost
