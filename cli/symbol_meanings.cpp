#include "cli/symbol_meanings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zcli {

namespace {

const int kLargestNumber = 599;
const std::streamsize kLargestTable = 1 << 20;  // far beyond any table a person writes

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
    meaning->element = text.substr(open + 1, end - open - 1);
    meaning->kind = Attribute(text, "TYPE");
    if (meaning->kind.empty()) meaning->kind = Attribute(text, "DYNAMIC");
    return !meaning->element.empty();
}

}  // namespace

SymbolMeanings ReadSymbolMeanings(const std::string& path) {
    SymbolMeanings meanings;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestTable)
        return meanings;
    std::ifstream in(path, std::ios::binary);
    struct Section {
        const char* keyword;
        std::map<int, SymbolMeaning>* table;
    };
    const Section sections[] = {{"articulations", &meanings.articulations},
                                {"single-char-expressions", &meanings.singleCharacters},
                                {"shape-expressions", &meanings.shapes},
                                {"chords", nullptr}};
    std::map<int, SymbolMeaning>* table = &meanings.articulations;
    std::string line;
    while (std::getline(in, line)) {
        bool keyword = false;
        for (const Section& section : sections) {
            if (line.compare(0, strlen(section.keyword), section.keyword) == 0) {
                table = section.table;
                keyword = true;
            }
        }
        if (keyword || table == nullptr) continue;
        char* after = nullptr;
        long number = strtol(line.c_str(), &after, 0);
        SymbolMeaning meaning;
        if (after == line.c_str() || number < 0 || number > kLargestNumber) continue;
        if (ReadMeaning(after, &meaning)) (*table)[(int)number] = meaning;
    }
    return meanings;
}

}  // namespace zcli
