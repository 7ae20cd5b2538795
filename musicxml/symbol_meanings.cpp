#include "musicxml/symbol_meanings.h"

#include <cstdlib>
#include <cstring>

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
    enum { kArticulationSection, kSingleCharSection, kOtherSection } section = kArticulationSection;
    size_t at = 0;
    while (at < tableText.size()) {
        size_t end = tableText.find('\n', at);
        if (end == std::string::npos) end = tableText.size();
        std::string line = tableText.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 13, "articulations") == 0)
            section = kArticulationSection;
        else if (line.compare(0, 23, "single-char-expressions") == 0)
            section = kSingleCharSection;
        else if (line.compare(0, 17, "shape-expressions") == 0 || line.compare(0, 6, "chords") == 0)
            section = kOtherSection;
        else if (section != kOtherSection) {
            char* rest = nullptr;
            long number = strtol(line.c_str(), &rest, 0);
            if (rest == line.c_str() || number < 0 || number > 599) continue;
            std::string packed = Packed(rest);
            if (packed.empty()) continue;
            if (section == kArticulationSection)
                meanings.articulations[(uint16_t)number] = ArticulationOfTemplate(packed);
            else
                meanings.dynamics[(uint16_t)number] = DynamicOfTemplate(packed);
        }
    }
    return meanings;
}

}  // namespace zmusicxml
