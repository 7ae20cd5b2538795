// Fuzz target: any bytes as the user's mapping table "ExportZORVEXML.tab". The reader opens
// the file by path, so each input is written to the table file of a private folder first.
// Every entry must come out terminated within its buffer and numbered as its place says,
// and attaching any entry (on a note, a rest, in an anchorage) or looking up any chord must
// stay within the tables.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "export/export_state.h"
#include "export/mapping_table.h"
#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"

extern "C" const ResourceTable PluginResources;

namespace {

std::string gFolder;  // ends with the separator, as the export driver passes it
HostContext gContext = nullptr;
zhost::Document gDocument;

void WriteTableFile(const uint8_t* data, size_t size) {
    FILE* file = fopen((gFolder + "ExportZORVEXML.tab").c_str(), "wb");
    if (file == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
}

bool Terminated(const char* text, size_t size) { return memchr(text, '\0', size) != nullptr; }

void CheckTables() {
    for (int table = 0; table < 4; ++table) {
        for (int i = 0; i < kMappingTableEntries; ++i) {
            const MappingEntry& entry = gMappingTables.entries[table][i];
            if (entry.number != -1 && entry.number != i) abort();
            if (!Terminated(entry.name, sizeof entry.name)) abort();
            if (!Terminated(entry.templateText, sizeof entry.templateText)) abort();
        }
    }
}

// Every filled entry once on a note, on a rest and in an anchorage, a few numbers that are
// not entries, and every chord name.
void AttachEverything() {
    const int contexts[][2] = {{0, 0}, {1, 0}, {-1, -1}};
    for (int table = kTableArticulations; table <= kTableShape; ++table) {
        for (int i = 0; i < kMappingTableEntries; ++i) {
            if (gMappingTables.entries[table][i].number == -1) continue;
            for (const auto& c : contexts)
                AttachFromTable(gContext, table, i, i % 2 == 0, c[0], c[1]);
        }
        for (int32_t number : {-1, kMappingTableEntries, INT32_MIN, INT32_MAX})
            AttachFromTable(gContext, table, number, true, 0, 0);
    }
    ExportStatistics stats = {};
    for (int i = 1; i < kMappingTableEntries; ++i) {
        const MappingEntry& entry = gMappingTables.entries[kTableChords][i];
        if (entry.number == -1) break;
        LookUpChord(gContext, &stats, entry.name, true);
    }
    LookUpChord(gContext, &stats, "no such chord", false);
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fuzz-mapping-table-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    gFolder = pattern + "/";
    atexit(RemoveFolder);
    gContext = zhost::MakeHostContext((ModuleHandle)&PluginResources);
    zhost::SetCurrentDocument(&gDocument);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zhost::Session& session = zhost::CurrentSession();
    session.reset();
    session.quiet = true;
    WriteTableFile(data, size);
    ReadMappingTable(gContext, gFolder.c_str());
    if (gMappingTables.loaded != 1) abort();  // the file exists: it must be read
    CheckTables();
    // Fresh files per input for the fragments and log lines; only their bounds matter here.
    gExport.score = tmpfile();
    gExport.log = tmpfile();
    if (gExport.score == nullptr || gExport.log == nullptr) abort();
    AttachEverything();
    fclose(gExport.score);
    fclose(gExport.log);
    gExport.score = gExport.log = nullptr;
    return 0;
}
