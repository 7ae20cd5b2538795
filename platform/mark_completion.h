// The host's completion of the marks of an import. The importer builds none of the marks a
// package carries; after its run, the host reads the part scores once more and restores:
// - on each figure, the elements the exporter wrote through its mapping table, each as the
//   record of its table's kind: an articulation, a single-character expression (a dynamic or
//   another sign of the music font), a shape expression, a chord symbol (its root and suffix
//   read from the chord's name); and each text as a text expression;
// - on each measure, the expressions of its anchorage, and its segno and coda labels and its
//   textual jumps as repeat texts, with the target a jump's text shows.
// Each element is matched against the exporter's table ("ExportZORVEXML.tab" in the folder
// above the package): a template, its "%s" filled by the direction the exporter gives its
// kind, is turned back into its number. Where there is no table, or no line's template is the
// element, the element and its attributes (without its direction) name one of the given
// definitions. A mark that cannot be restored is reported, one line each, and left alone.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/document.h"
#include "platform/import_completion.h"

namespace zhost {

// Definitions that name marks where the exporter's table does not: a mapping table, and the
// character of the music font that a single-character line stands for, by the line's
// DYNAMIC value or its text.
struct MarkDefinitions {
    std::string table;
    std::vector<std::pair<std::string, char>> glyphs;
};

struct MarkCounts {
    int articulations = 0;
    int singleCharacters = 0;  // single-character expressions on figures
    int shapes = 0;            // shape expressions on figures
    int texts = 0;             // text expressions on figures
    int chords = 0;
    int measureExpressions = 0;
    int repeatTexts = 0;  // segno and coda labels and jumps
    int problems = 0;
    // Each mark not restored: its kind ("dynamic not restored") and host measure (0: none).
    std::vector<std::pair<std::string, int>> lost;
    bool definitionsUsed = false;  // some mark was named by the definitions, not the table
    // The table that names every mark restored: the exporter's table, and after it a section
    // of each kind with the definitions that named marks it has no line for.
    std::string table;
};

// Restores the marks of `partDocuments` (in the importer's order) on `document`. `table` is
// the exporter's mapping table; empty when there is none.
MarkCounts CompleteMarks(Document& document, const std::vector<std::string>& partDocuments,
                         const std::string& table, const MarkDefinitions& definitions,
                         const CompletionReport& report);
// The same from the score documents the import's completion read.
MarkCounts CompleteMarks(Document& document, PartScores& scores, const std::string& table,
                         const MarkDefinitions& definitions, const CompletionReport& report);

}  // namespace zhost
