// Texts as the host can hold them: Windows-1252. The flat, sharp and natural signs of a name or
// a chord symbol become the letters musicians write for them (b, #, n); any other character
// without a Windows-1252 byte is counted, since the host shows it as "?".
#pragma once
#include <map>
#include <string>

namespace zmusicxml {

// `utf8` with the music signs as letters where `signsAsLetters`; each character the host
// cannot hold is counted in *unheld, by the character.
std::string HeldText(const std::string& utf8, bool signsAsLetters,
                     std::map<std::string, int>* unheld);

}  // namespace zmusicxml
