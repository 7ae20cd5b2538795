#include "musicxml/held_text.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace zmusicxml {

namespace {

struct SignLetter {
    const char* sign;  // UTF-8
    const char* letter;
};
const SignLetter kSignLetters[] = {
    {"\xE2\x99\xAD", "b"},  // U+266D flat
    {"\xE2\x99\xAF", "#"},  // U+266F sharp
    {"\xE2\x99\xAE", "n"},  // U+266E natural
};

// The length of the UTF-8 sequence a lead byte opens; 1 for a byte that opens none.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

std::string HeldText(const std::string& utf8, bool signsAsLetters,
                     std::map<std::string, int>* unheld) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t length = std::min(SequenceLength((unsigned char)utf8[at]), utf8.size() - at);
        std::string character = utf8.substr(at, length);
        at += length;
        const char* letter = nullptr;
        for (const SignLetter& row : kSignLetters)
            if (signsAsLetters && character == row.sign) letter = row.letter;
        if (letter != nullptr) {
            out += letter;
            continue;
        }
        if (character != "?" && zhost::Utf8ToCp1252(character) == "?") ++(*unheld)[character];
        out += character;
    }
    return out;
}

}  // namespace zmusicxml
