// The host side's reader of the mapping table's numbered lines, which `render` and the
// MusicXML bridge use: it must take the same sections and numbers as the exporter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapping_table_lines.h"

namespace {

std::vector<std::string> Entries(const std::string& text) {
    std::vector<std::string> entries;
    zhost::ForEachMappingEntry(
        text, [&](zhost::MappingSection section, int number, const std::string& templateText) {
            entries.push_back(std::to_string((int)section) + " " + std::to_string(number) + ":" +
                              templateText);
        });
    return entries;
}

TEST(MappingTableLines, SectionsAndNumbersAsTheExporterReadsThem) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> entries;  // section index, number, template
    } cases[] = {
        {"lines before the first keyword",
         "3 <b/>\nsingle-char-expressions\n010 <x/>\n",
         {"0 3: <b/>", "1 8: <x/>"}},
        {"chords and numbers out of range", "chords\n5 <c/>\nshape-expressions\n600 <s/>\n", {}},
        // A byte-order mark before the first line does not hide its keyword; later it is
        // part of its line.
        {"byte-order mark before the first keyword",
         "\xEF\xBB\xBFsingle-char-expressions\n7 <dynamictext/>\n",
         {"1 7: <dynamictext/>"}},
        {"byte-order mark before a number line",
         "\xEF\xBB\xBF"
         "5 <a/>\n",
         {"0 5: <a/>"}},
        {"byte-order mark after the first line",
         "1 <a/>\n\xEF\xBB\xBF"
         "chords\n4 <d/>\n",
         {"0 1: <a/>", "0 4: <d/>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Entries(c.text), c.entries);
    }
}

}  // namespace
