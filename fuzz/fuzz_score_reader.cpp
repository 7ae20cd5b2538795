// Fuzz target: any bytes as a score document, read by the importer's score reader into an
// empty host document, and then read once more by the host to complete that import (its
// ties, tuplets, slurs and grace notes, then its marks by a small table and definitions).
// Nothing may crash, leak or read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <xercesc/util/PlatformUtils.hpp>

#include "import/score_source.h"
#include "platform/document.h"
#include "platform/import_completion.h"
#include "platform/mark_completion.h"
#include "platform/session.h"

static std::string gInputPath;
static int gInputFile = -1;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Held for the whole run, so that each parse's own initialisation is cheap.
    xercesc::XMLPlatformUtils::Initialize();
    // The completion reads the score document from a file, as after a real import: one of
    // this run's own, made new so that no link can stand in its place.
    char path[] = "/tmp/fuzz_score_reader.XXXXXX";
    gInputFile = mkstemp(path);
    if (gInputFile >= 0) gInputPath = path;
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

    if (gInputFile < 0 || ftruncate(gInputFile, 0) != 0) return 0;
    if (pwrite(gInputFile, data, size, 0) != (ssize_t)size) return 0;
    zhost::CompleteImport(document, {gInputPath}, [](const std::string&) {});
    static const char kTable[] =
        "1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\nsingle-char-expressions\n"
        "1 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\nshape-expressions\n1 <breath/>\n"
        "chords\nC <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\n";
    zhost::MarkDefinitions definitions;
    definitions.table = "4 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n";
    definitions.glyphs = {{"P", 'p'}};
    zhost::CompleteMarks(document, {gInputPath}, kTable, definitions, [](const std::string&) {});
    return 0;
}
