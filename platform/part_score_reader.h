// Reads the part score documents of an import once more, for the host's completion of it:
// which entries the importer built from which figures, and the horizontal symbols (ties,
// slurs, tuplets, ...) that address them. The importer's own reader is the plug-in's; this
// one is the host's, and follows the importer's rules for where a figure goes: one staff
// per score element, whatever its line count, the measures counted
// by their place in the score, the layer kept from the last layer element (also across
// documents), a chord note added to the last entry of its frame, at most 12 notes an entry.
//
// The XML library is set up as the importer sets up its own: no validation, no external DTD
// or entity is ever read, and entity expansion is limited.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zhost {

// A frame of the host: (staff slot, host measure, layer 1..4).
using FrameKey = std::tuple<int, int, int>;

struct BuiltNote {
    int chordNoteId = 0;  // the chordnote's ID; 0 for the note of a note or rest
    int height = 0;       // its HEIGHT: the staff position
};

// A figure element the importer built an entry from.
struct BuiltFigure {
    FrameKey frame;
    int entryIndex = 0;  // its place in the frame
    int measureId = 0;   // the ID of the measure element that held it
    int layer = 0;
    int figureId = 0;
    bool rest = false;
    bool chord = false;
    bool small = false;            // SIZE "SMALL": a grace figure
    bool graced = false;           // STATUS "GRACED": built as one already
    std::vector<BuiltNote> notes;  // in the entry's note order
};

struct Address {
    int measure = 0, layer = 0, figure = 0, chordNote = 0;
};

struct HorizontalRead {
    int id = 0;
    std::string type, upDown, tupleNumber, tupleLine;
    std::vector<Address> addresses;  // the first is the start, the second the end
};

// A mark the package attaches to a figure or a measure: an element inside a figure (an
// articulation, an expression, a chord symbol, written through the mapping table), an
// element inside a measure's anchorage, or a label or jump of the measure.
struct MarkRead {
    std::string element;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::string text;        // its character content as host text (Windows-1252)
    int figure = -1;         // the figure it hangs on (index into PartScores::figures); -1: none
    bool inFigure = false;   // inside a figure element, built or not
    bool anchorage = false;  // inside an anchorage
    int measure = 0;         // the host measure; 0 when the score has none yet
    int measureId = 0;       // the measure element's ID
};

// One score element and what was built from it.
struct PartScore {
    int slot = 0;  // the staff slot it built; 0 when it built none
    int scoreId = 0;
    std::vector<int> figures;  // indices into PartScores::figures
    std::vector<HorizontalRead> horizontals;
    std::vector<MarkRead> marks;  // in document order
    int marksLeftOut = 0;         // beyond the most kept for one figure or one measure
};

struct PartDocument {
    std::string path;
    std::vector<PartScore> scores;
    std::string error;  // empty when it was read to its end; otherwise what stopped it
};

// The part documents of an import, read in order.
struct PartScores {
    std::vector<PartDocument> documents;
    std::vector<BuiltFigure> figures;
    std::map<FrameKey, int> entriesPerFrame;  // entries the importer added to each frame
    std::map<FrameKey, int> lastFigure;       // the figure of each frame's last entry
    int staves = 0;                           // staves the importer created
};

PartScores ReadPartScores(const std::vector<std::string>& paths);

}  // namespace zhost
