/*
 * Builds the lookup from definition numbers to rows of the bridge's tables, starting with the
 * bridge's own numbering and then laying a mapping table's entries over it. Each entry's template
 * is stripped of blanks and compared with the bridge's templates, stripped the same way. The maps
 * hold pointers into those tables and own nothing.
 */
#include "musicxml/symbol_meanings.h"

#include "platform/mapping_table_lines.h"

namespace zmusicxml {

namespace {

// A template without its blanks, so that spacing does not hide a match.
std::string Packed(const std::string& text) {
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed += c;
    return packed;
}

const ArticulationRow* ArticulationOfTemplate(const std::string& packed) {
    for (size_t i = 0; i < kArticulationCount; ++i)
        if (Packed(kArticulations[i].zorve) == packed) return &kArticulations[i];
    return nullptr;
}

const DynamicRow* DynamicOfTemplate(const std::string& packed) {
    // Rows with a null template are skipped before the string is built. Packing both sides turns
    // the opening into <dynamictextDYNAMIC=, so the blank inside the tag cannot matter.
    for (size_t i = 0; i < kDynamicCount; ++i)
        if (kDynamics[i].zorve && packed == Packed(std::string("<dynamictext DYNAMIC=\"") +
                                                   kDynamics[i].zorve + "\" UPDOWN=\"%s\"/>"))
            return &kDynamics[i];
    return nullptr;
}

}  // namespace

SymbolMeanings BridgeMeanings() {
    SymbolMeanings meanings;
    for (size_t i = 0; i < kArticulationCount; ++i)
        meanings.articulations[kArticulations[i].number] = &kArticulations[i];
    for (size_t i = 0; i < kDynamicCount; ++i)
        meanings.dynamics[kDynamics[i].number] = &kDynamics[i];
    return meanings;
}

SymbolMeanings MeaningsOfTable(const std::string& tableText) {
    SymbolMeanings meanings = BridgeMeanings();
    zhost::ForEachMappingEntry(
        tableText, [&](zhost::MappingSection section, int number, const std::string& text) {
            std::string packed = Packed(text);
            // A blank template leaves the bridge's meaning in place.
            if (packed.empty()) return;
            // An unmatched template stores null over the bridge's row, so a number found in the
            // map may still have no meaning.
            if (section == zhost::MappingSection::Articulations)
                meanings.articulations[(uint16_t)number] = ArticulationOfTemplate(packed);
            else if (section == zhost::MappingSection::SingleCharacters)
                meanings.dynamics[(uint16_t)number] = DynamicOfTemplate(packed);
        });
    return meanings;
}

}  // namespace zmusicxml
