/*
 * Puts into words what an import or an export restored, did not build or dropped. The counts come
 * from three places: the completion's own counters, the importer's report.log, and a second look
 * at the source document's records. Losses are gathered by kind in a LostReport, which the callers
 * pass in or merge, so one account can cover several steps. The mapping table that lies beside a
 * package is also found and copied here.
 */
#include "cli/import_account.h"

#include <cstring>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "cli/document_io.h"
#include "musicxml/mapping_table_text.h"
#include "musicxml/musicxml_tables.h"
#include "platform/mapping_table_lines.h"
#include "platform/regular_file.h"

namespace zcli {

namespace {

// At most this much of report.log is asked for (1 MiB).
const size_t kMostReport = 1 << 20;
const size_t kMostLost = 1 << 24;
const int kMaxIncidents = 0x7FFF;

// "a/b/doc.xml" gives "a/b", and a bare name gives ".". A backslash separates folders too.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Only exactly 1 takes the singular, so zero reads "0 ties".
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The importer's report.log lines on what it did not build, and how the closing line names
// each: "Error: SLUR horizontals not built in staff 1: 3".
struct NotBuiltRow {
    const char* start;  // the line up to the kind
    const char* end;    // after the kind, up to the staff
    const char* one;    // how the closing line names one and several after the kind
    const char* many;
};
// Both rows start alike, so the words after the kind tell them apart. The space that begins each
// closing form parts it from the kind printed before it.
constexpr NotBuiltRow kNotBuilt[] = {
    {"Error: ", " horizontals not built in staff ", " horizontal", " horizontals"},
    {"Error: ", " (grace) figures built as plain figures in staff ", " (grace) figure",
     " (grace) figures"},
};

}  // namespace

// Goes up two levels, because the table lies beside the package folder and not in it:
// "songs/a.zdf/a.xml" looks in "songs".
std::string PackageTablePath(const std::string& packageDocument) {
    return FolderOf(FolderOf(packageDocument)) + "/" + zmusicxml::kMappingTableName;
}

zhost::MarkDefinitions BridgeMarkDefinitions() {
    zhost::MarkDefinitions definitions;
    definitions.table = zmusicxml::MappingTableText(zmusicxml::HostScore());
    for (size_t i = 0; i < zmusicxml::kDynamicCount; ++i) {
        const zmusicxml::DynamicRow& row = zmusicxml::kDynamics[i];
        // A dynamic without a name in the `zorve` column goes by its general name.
        definitions.glyphs.emplace_back(row.zorve != nullptr ? row.zorve : row.name, row.glyph);
    }
    return definitions;
}

// Counts of zero are written out as well, so the sentence has the same parts in the same order for
// every run.
std::string CompletionSummary(const zhost::CompletionCounts& counts,
                              const zhost::MarkCounts& marks) {
    return Counted(counts.ties, "tie", "ties") + ", " +
           Counted(counts.tuplets, "tuplet", "tuplets") + ", " +
           Counted(counts.slurs, "slur", "slurs") + ", " +
           Counted(counts.graces, "grace note", "grace notes") + ", " +
           Counted(marks.articulations, "articulation", "articulations") + ", " +
           Counted(marks.singleCharacters, "single-character expression",
                   "single-character expressions") +
           ", " + Counted(marks.shapes, "shape expression", "shape expressions") + ", " +
           Counted(marks.texts, "text expression", "text expressions") + ", " +
           Counted(marks.chords, "chord symbol", "chord symbols") + ", " +
           Counted(marks.measureExpressions, "measure expression", "measure expressions") +
           " and " + Counted(marks.repeatTexts, "repeat text", "repeat texts");
}

// Builds the closing line from the log beside the chosen file. The result of the read is not
// looked at: when no line of the log matches, the text names just the fixed list of marks at its
// end.
std::string NotBuiltLine(const std::string& chosen) {
    std::string text, problem;
    zhost::ReadRegularFile(FolderOf(chosen) + "/report.log", kMostReport, &text, &problem);
    // Serves here as an adder by kind, so the same kind logged for several staves becomes one item
    // in the line.
    zmusicxml::LostReport kinds("import");
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        for (const NotBuiltRow& row : kNotBuilt) {
            // In "Error: SLUR horizontals not built in staff 1: 3" the kind starts at 7, after
            // "Error: ", and runs up to the row's `end` text, which leaves "SLUR".
            size_t kind = strlen(row.start), after = line.find(row.end);
            if (line.compare(0, kind, row.start) != 0 || after == std::string::npos) continue;
            // Searched from the back, since "Error: " holds the same two characters. The number
            // after the last ": " is the count, 3 in the example above.
            size_t colon = line.rfind(": ");
            int count = colon == std::string::npos ? 0 : atoi(line.c_str() + colon + 2);
            // A kind is a single string, so both closing forms travel in it behind newlines. The
            // line was cut at newlines, so the kind itself cannot contain one.
            kinds.add(line.substr(kind, after - kind) + "\n" + row.one + "\n" + row.many, 0, count);
        }
    }
    std::string named;
    for (const zmusicxml::LostKind& kind : kinds.kinds()) {
        // "SLUR\n horizontal\n horizontals" has its newlines at 4 and 16. A count of 3 takes the
        // part after the second and reads "3 SLUR horizontals"; a count of 1 takes the part
        // between them.
        size_t one = kind.kind.find('\n'), many = kind.kind.rfind('\n');
        named += (named.empty() ? "" : ", ") + std::to_string(kind.count) + " " +
                 kind.kind.substr(0, one) +
                 (kind.count == 1 ? kind.kind.substr(one + 1, many - one - 1)
                                  : kind.kind.substr(many + 1));
    }
    return "not built: " + (named.empty() ? std::string() : named + " (report.log), ") +
           "the package's articulations, expressions, chord symbols and repeat texts; import "
           "--complete restores them";
}

// Finds the losses in the source document's records: measures flagged with an ending, and staves
// that have a full name.
zmusicxml::LostReport UnreportedExportLosses(const zhost::Document& source) {
    zmusicxml::LostReport lost(zmusicxml::kStepExport);
    for (int m = 1; m <= source.measureCount(); ++m) {
        const uint16_t words[4] = {(uint16_t)m, 0, 0, 0};
        const zhost::Bytes* measure = source.find(zhost::MakeKey(TAG_MEASURE, words));
        // The size is tested before the flags are read, so a missing or short record is passed
        // over without counting as a loss.
        if (measure != nullptr && measure->size() >= MEASURE_RECORD_SIZE &&
            (MeasureFlags(measure->data()) & MEASURE_FLAG_ENDING))
            lost.add("ending", m);
    }
    for (int16_t staff : source.slots()) {
        const uint16_t words[4] = {(uint16_t)staff, 0, 0, 0};
        const zhost::Bytes* record = source.find(zhost::MakeKey(TAG_STAFF, words));
        // The name field is two bytes wide, so the record must reach two past its offset. A value
        // of zero means no full name, and the loss is added with measure 0 because it belongs to
        // no measure.
        if (record != nullptr && record->size() >= STAFF_OFF_FULL_NAME + 2 &&
            LeGetU16(record->data(), STAFF_OFF_FULL_NAME) != 0)
            lost.add("staff's full name (the short name is kept)", 0);
    }
    return lost;
}

// Each lost mark is added as one loss of the import step, under its own kind and measure.
void AddMarksLost(const zhost::MarkCounts& marks, zmusicxml::LostReport* lost) {
    for (const auto& [kind, measure] : marks.lost)
        lost->add(zmusicxml::kStepImport, kind, measure, 1);
}

bool CopyPackageTable(const std::string& from, const std::string& to, std::string* error) {
    std::string text = zhost::ReadMappingTable(PackageTablePath(from));
    std::string problem;
    // No table beside the source package, or an empty one, counts as success: nothing is written
    // and a table already at the destination stays.
    if (text.empty() || zhost::ReplaceFile(PackageTablePath(to), text, &problem)) return true;
    *error = "cannot write " + PackageTablePath(to) + ": " + problem;
    return false;
}

bool AddUnreportedExportLosses(const std::string& documentPath, zmusicxml::LostReport* lost,
                               std::string* error) {
    zhost::Document document;
    // On failure the message is the loader's own and `lost` is left unchanged.
    if (!LoadDocument(documentPath, &document, error)) return false;
    lost->merge(UnreportedExportLosses(document));
    return true;
}

}  // namespace zcli
