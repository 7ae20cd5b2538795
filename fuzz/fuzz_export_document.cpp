// Fuzz target: any bytes as a document file; every document the loader accepts is exported
// whole, with the bundled mapping table beside the package. The export must end, and every
// score and header document it writes must be well-formed XML.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "export/export_state.h"
#include "export/export_score.h"
#include "platform/document.h"
#include "platform/document_file.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"

// Runs the exporter on each accepted input and parses the XML that comes out. The initializer runs
// once and prepares the temporary folder, the mapping table and the host context that all inputs
// share. Each input is then loaded, checked for size, exported whole through a scripted dialog,
// and its package scanned. A document that is not well-formed ends the process with abort, which
// the fuzzer reports as a failure.
extern "C" const ResourceTable PluginResources;

namespace fs = std::filesystem;

namespace {

// Each input's export walks at most this many staff measures, so that one input cannot
// take the whole time of the run.
const long kStaffMeasureLimit = 64;

const char kTable[] =
    "articulations\n1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n2 <fermata UPDOWN=\"%s\"/>\n"
    "single-char-expressions\n1 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\n"
    "shape-expressions\n1 <breath UPDOWN=\"%s\"/>\n"
    "chords\nC <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\nAm <fretboard NAME=\"Am\" UPDOWN=\"%s\"/>\n";

std::string gFolder;
HostContext gContext = nullptr;

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(gFolder, ignored);
}

bool WellFormed(const std::string& path) {
    xercesc::SAXParser parser;
    parser.setValidationScheme(xercesc::SAXParser::Val_Never);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    try {
        parser.parse(path.c_str());
    } catch (...) {
        return false;
    }
    // A bad document may throw or only raise the error count, so both outcomes are checked.
    return parser.getErrorCount() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xercesc::XMLPlatformUtils::Initialize();
    std::string pattern = (fs::temp_directory_path() / "fuzz-export-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    gFolder = pattern;
    // Registered after gFolder was constructed, so it runs before that string is destroyed.
    atexit(RemoveFolder);
    // The temporary stream closes at the end of this statement, so the table is written out before
    // the first input.
    std::ofstream(gFolder + "/ExportZORVEXML.tab") << kTable;
    setenv("ZORVE_REGISTRY", (gFolder + "/registry.json").c_str(), 1);
    gContext = zhost::MakeHostContext((ModuleHandle)&PluginResources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zhost::Document document;
    if (!zhost::LoadDocumentText(std::string(reinterpret_cast<const char*>(data), size), document)
             .ok)
        return 0;
    long staves = (long)document.slots().size();
    // Four staves of 16 measures pass; five staves of 13 make 65 and are skipped.
    if (staves * document.measureCount() > kStaffMeasureLimit) return 0;

    std::string package = gFolder + "/song.zdf";
    std::error_code ignored;
    // Every input uses the same package path, so files left by the previous one would otherwise be
    // checked again.
    fs::remove_all(package, ignored);
    zhost::SetCurrentDocument(&document);
    zhost::Session& session = zhost::CurrentSession();
    session.reset();
    session.quiet = true;
    session.dialogScript.push_back({zhost::DialogAction::Type, gFolder + "/song"});
    SelectionRegion whole = {
        0, 1, 1, 0, 0, (int16_t)staves, (int16_t)document.measureCount(), REGION_POSITION_END};
    ExportScore(gContext, nullptr, &whole);
    // The document is local to this call, so the host's pointer to it is cleared before returning.
    zhost::SetCurrentDocument(nullptr);

    // If the export made no folder, the iterator starts at its end and nothing is checked.
    for (const auto& item : fs::directory_iterator(package, ignored)) {
        std::string extension = item.path().extension().string();
        if ((extension == ".szf" || extension == ".zdf") && !WellFormed(item.path().string())) {
            fprintf(stderr, "not well-formed: %s\n", item.path().filename().c_str());
            abort();
        }
    }
    return 0;
}
