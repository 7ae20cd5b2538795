/*
 * Splits the text of a mapping table into lines, tracks which section each line falls in and hands
 * the entries to a callback. ForEachLine does the splitting for both public walks: one takes
 * numbered entries from every section but the chords, the other takes the chords and numbers them
 * itself. Lines that don't fit are skipped without a report. Nothing is kept between calls.
 */
#include "platform/mapping_table_lines.h"

#include <cstdlib>
#include <cstring>

#include "format/package_texts.h"
#include "platform/regular_file.h"

namespace zhost {

namespace {

struct SectionRow {
    const char* keyword;
    MappingSection section;
};
constexpr SectionRow kSections[] = {
    {"articulations", MappingSection::Articulations},
    {"single-char-expressions", MappingSection::SingleCharacters},
    {"shape-expressions", MappingSection::Shapes},
    {"chords", MappingSection::Chords},
};
constexpr long kLargestNumber = 599;
constexpr size_t kLargestTable = 1 << 20;  // far beyond any table a person writes

// Calls `line` with each line that is not a section keyword, and the section it is in.
void ForEachLine(const std::string& text,
                 const std::function<void(MappingSection, const std::string&)>& line) {
    // Lines before the first keyword count as articulations.
    MappingSection section = MappingSection::Articulations;
    const size_t markLength = sizeof zorve::kUtf8ByteOrderMark - 1;
    size_t at = text.compare(0, markLength, zorve::kUtf8ByteOrderMark) == 0 ? markLength : 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string one = text.substr(at, end - at);
        at = end + 1;
        bool keyword = false;
        for (const SectionRow& row : kSections) {
            // A prefix match at column 0: a keyword with text after it still switches the section,
            // and that text is dropped, while an indented keyword is an ordinary line.
            if (one.compare(0, strlen(row.keyword), row.keyword) == 0) {
                section = row.section;
                keyword = true;
            }
        }
        if (!keyword) line(section, one);
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void ForEachMappingEntry(
    const std::string& text,
    const std::function<void(MappingSection, int, const std::string&)>& entry) {
    ForEachLine(text, [&](MappingSection section, const std::string& line) {
        if (section == MappingSection::Chords) return;
        char* rest = nullptr;
        // Base 0 takes C notation, so "0x41" gives 65 and "010" gives 8. A number too large for a
        // long comes back as the type's limit and fails the range test.
        long number = strtol(line.c_str(), &rest, 0);
        if (rest == line.c_str() || number < 0 || number > kLargestNumber) return;
        // The remainder is passed untrimmed, with its leading blank and the '\r' of a CRLF line.
        entry(section, (int)number, std::string(rest));
    });
}

void ForEachChordEntry(
    const std::string& text,
    const std::function<void(int, const std::string&, const std::string&)>& entry) {
    int number = 0;
    ForEachLine(text, [&](MappingSection section, const std::string& line) {
        if (section != MappingSection::Chords || number >= kLargestNumber) return;
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        size_t end = start;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        size_t rest = end;
        while (rest < line.size() && IsBlank(line[rest])) ++rest;
        if (end == start || rest >= line.size()) return;
        // Only accepted lines use up a number, so blank or one-word lines between chords leave no
        // gap; numbers run from 1 to 599.
        entry(++number, line.substr(start, end - start), line.substr(rest));
    });
}

std::string ReadMappingTable(const std::string& path) {
    std::string text, problem;
    // A failed read looks the same to the caller as an empty table.
    if (!ReadRegularFile(path, kLargestTable, &text, &problem)) return std::string();
    return text;
}

// Escapes in one pass, so the '&' of an added entity is not escaped again: `5% <b>` becomes `5%%
// &lt;b&gt;`. A CRLF becomes two spaces.
std::string TemplateText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '%': out += "%%"; break;
            case '\n':
            case '\r': out += ' '; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace zhost
