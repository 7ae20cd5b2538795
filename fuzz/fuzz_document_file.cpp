// Fuzz target: the document file loader must refuse or accept any input without crashing,
// and a document it accepts must save and load again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/document.h"
#include "platform/document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zhost::Document doc;
    if (!zhost::LoadDocumentText(text, doc).ok) return 0;
    for (bool raw : {false, true}) {
        zhost::Document again;
        if (!zhost::LoadDocumentText(zhost::SaveDocumentText(doc, raw), again).ok) std::abort();
    }
    return 0;
}
