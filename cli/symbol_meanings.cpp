/*
 * Takes mapping templates apart by plain string search rather than XML parsing. ReadSymbolMeanings
 * walks the table and files what ReadMeaning extracts by section and number. A template without a
 * readable element leaves no entry, so lookups must allow for missing numbers.
 */
#include "cli/symbol_meanings.h"

#include "platform/mapping_table_lines.h"

namespace zcli {

namespace {

// The value of `name="..."` inside the template, or empty.
std::string Attribute(const std::string& text, const char* name) {
    std::string marker = std::string(name) + "=\"";
    size_t at = text.find(marker);
    if (at == std::string::npos) return std::string();
    at += marker.size();
    size_t end = text.find('"', at);
    return end == std::string::npos ? std::string() : text.substr(at, end - at);
}

// The first element of a template and the attribute that says which sign it is.
bool ReadMeaning(const std::string& text, SymbolMeaning* meaning) {
    size_t open = text.find('<');
    if (open == std::string::npos) return false;
    size_t end = text.find_first_of(" \t/>", open + 1);
    if (end == std::string::npos) return false;
    // For <marker TYPE="STACCATO"/>, open is 0 and end is 7, which leaves the six characters
    // "marker".
    meaning->element = text.substr(open + 1, end - open - 1);
    meaning->kind = Attribute(text, "TYPE");
    // DYNAMIC counts only when TYPE is missing or empty; with neither, the meaning is kept with an
    // empty kind.
    if (meaning->kind.empty()) meaning->kind = Attribute(text, "DYNAMIC");
    return !meaning->element.empty();
}

}  // namespace

SymbolMeanings ReadSymbolMeanings(const std::string& path) {
    SymbolMeanings meanings;
    zhost::ForEachMappingEntry(
        zhost::ReadMappingTable(path),
        [&](zhost::MappingSection section, int number, const std::string& text) {
            std::map<int, SymbolMeaning>* table =
                section == zhost::MappingSection::Articulations      ? &meanings.articulations
                : section == zhost::MappingSection::SingleCharacters ? &meanings.singleCharacters
                                                                     : &meanings.shapes;
            SymbolMeaning meaning;
            // A number repeated within a section takes its last readable template.
            if (ReadMeaning(text, &meaning)) (*table)[number] = meaning;
        });
    return meanings;
}

}  // namespace zcli
