// Loading and saving the document file for the commands, with one-line messages.
#pragma once
#include <string>

#include "platform/document.h"

namespace zcli {

// False with a one-line message naming the file when the file is refused; for a MusicXML
// score the message names the commands that read one.
bool LoadDocument(const std::string& path, zhost::Document* document, std::string* error);
bool SaveDocument(const std::string& path, const zhost::Document& document, bool raw,
                  std::string* error);

}  // namespace zcli
