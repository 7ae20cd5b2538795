/*
 * Builds the whole table as one string in memory. Each section is a heading line followed by lines
 * of a key, a space and the element that key stands for. The articulation and dynamic lines come
 * from built-in tables whatever the score holds, while the text and chord lines are gathered from
 * the score passed in.
 */
#include "musicxml/mapping_table_text.h"

#include "platform/mapping_table_lines.h"

#include <set>

#include "musicxml/musicxml_tables.h"
#include "platform/cp1252.h"

namespace zmusicxml {

const char kMappingTableName[] = "ExportZORVEXML.tab";

namespace {

const unsigned kTableEntries = 600;  // numbers 0..599 per section
const size_t kLongestChordName = 9;

}  // namespace

// The table is in Windows-1252, as the exporter compares its names with the host's texts.
std::string MappingTableText(const HostScore& score) {
    std::string table =
        "# What each symbol of the score stands for in the package; written by zorve "
        "from-musicxml.\n";
    table += "articulations\n";
    for (size_t i = 0; i < kArticulationCount; ++i)
        table += std::to_string(kArticulations[i].number) + " " + kArticulations[i].zorve + "\n";
    table += "single-char-expressions\n";
    for (size_t i = 0; i < kDynamicCount; ++i) {
        const DynamicRow& row = kDynamics[i];
        // A dynamic without an element of its own is written as plain text. The %s goes into the
        // table literally; nothing is filled in here.
        table +=
            std::to_string(row.number) + " " +
            (row.zorve ? std::string("<dynamictext DYNAMIC=\"") + row.zorve + "\" UPDOWN=\"%s\"/>"
                       : "<text UPDOWN=\"%s\">" + zhost::TemplateText(row.name) + "</text>") +
            "\n";
    }
    // A text of one character is looked up as a sign of the music font, so it needs a line.
    for (const HostText& text : score.textDefinitions) {
        std::string bytes = zhost::Utf8ToCp1252(text.text);
        // Counted after conversion, because é takes two bytes in UTF-8 but one in Windows-1252.
        if (bytes.size() != 1 || text.number < kFirstTextDefinition || text.number >= kTableEntries)
            continue;
        table += std::to_string(text.number) + " <text UPDOWN=\"%s\">" +
                 zhost::TemplateText(bytes) + "</text>\n";
    }
    table += "chords\n";
    std::set<std::string> names;
    for (const HostStaff& staff : score.staves)
        for (const HostStaffMeasure& measure : staff.measures)
            for (const auto& layer : measure.layers)
                for (const HostEntry& e : layer) {
                    if (e.chordRoot < 0 || e.chordRoot > 6) continue;
                    std::string name = std::string(1, kChordRoots[e.chordRoot]) +
                                       zhost::Utf8ToCp1252(e.chordSuffix);
                    // The root counts too, so a suffix may have at most eight bytes. A space would
                    // end the key early, as it separates key from element.
                    if (name.size() > kLongestChordName || name.find(' ') != std::string::npos)
                        continue;
                    // A chord recurs through a score, but its name gets one line, at its first
                    // use.
                    if (!names.insert(name).second) continue;
                    table += name + " <fretboard NAME=\"" + zhost::TemplateText(name) +
                             "\" UPDOWN=\"%s\"/>\n";
                }
    return table;
}

}  // namespace zmusicxml
