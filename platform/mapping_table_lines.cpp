#include "platform/mapping_table_lines.h"

#include <cstdlib>
#include <cstring>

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

}  // namespace

void ForEachMappingEntry(
    const std::string& text,
    const std::function<void(MappingSection, int, const std::string&)>& entry) {
    MappingSection section = MappingSection::Articulations;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        bool keyword = false;
        for (const SectionRow& row : kSections) {
            if (line.compare(0, strlen(row.keyword), row.keyword) == 0) {
                section = row.section;
                keyword = true;
            }
        }
        if (keyword || section == MappingSection::Chords) continue;
        char* rest = nullptr;
        long number = strtol(line.c_str(), &rest, 0);
        if (rest == line.c_str() || number < 0 || number > kLargestNumber) continue;
        entry(section, (int)number, std::string(rest));
    }
}

std::string ReadMappingTable(const std::string& path) {
    std::string text, problem;
    if (!ReadRegularFile(path, kLargestTable, &text, &problem)) return std::string();
    return text;
}

}  // namespace zhost
