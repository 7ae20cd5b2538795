// Fuzz target: any bytes as a score document, read by the importer's score reader into an
// empty host document. Nothing may crash, leak or read outside the input.
#include <cstddef>
#include <cstdint>

#include <xercesc/util/PlatformUtils.hpp>

#include "import/score_source.h"
#include "platform/document.h"
#include "platform/session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Held for the whole run, so that each parse's own initialisation is cheap.
    xercesc::XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zhost::Document document;
    zhost::SetCurrentDocument(&document);
    zhost::Session& session = zhost::CurrentSession();
    session.reset();
    session.quiet = true;
    ParseScoreMemory(reinterpret_cast<const char*>(data), size, "input");
    zhost::SetCurrentDocument(nullptr);
    return 0;
}
