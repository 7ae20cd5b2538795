// What the numbered articulations, single-character expressions and shapes of a document
// mean, read from the exporter's mapping table (ExportZORVEXML.tab): for each number, the
// element its template writes and that element's TYPE or DYNAMIC attribute. `render` draws
// the signs by these meanings; the host itself keeps only the numbers.
#pragma once
#include <map>
#include <string>

namespace zcli {

struct SymbolMeaning {
    std::string element;  // "marker", "fermata", "dynamictext", "breath", ...
    std::string kind;     // its TYPE or DYNAMIC: "STACCATO", "MF", ...
};

struct SymbolMeanings {
    std::map<int, SymbolMeaning> articulations;
    std::map<int, SymbolMeaning> singleCharacters;  // by text expression definition
    std::map<int, SymbolMeaning> shapes;            // by shape number
};

// The meanings in the table at `path`; empty tables when it cannot be read as a regular file.
SymbolMeanings ReadSymbolMeanings(const std::string& path);

}  // namespace zcli
