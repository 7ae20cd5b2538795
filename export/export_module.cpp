// The exporter library as a module: its entry function, which keeps the module handle, and
// the string loading that reads the library's string table through that handle. Also the
// home of the plug-in's single-instance state.
#include <stdint.h>

#include "export/export_state.h"
#include "host/win_facilities.h"
#include "resources/resource_types.h"

ExportState gExport;
MappingTables gMappingTables;

extern "C" const ResourceTable PluginResources;

namespace {

ModuleHandle gModule = nullptr;

// The library entry function: the module handle arrives with the process attach; every
// reason is accepted.
int32_t ExporterLibraryEntry(ModuleHandle module, uint32_t reason, void* /*reserved*/) {
    if (reason == WIN_DLL_PROCESS_ATTACH) gModule = module;
    return 1;
}

// Plays the system loader's part: when the library is loaded into a process, its entry
// function is called with the process attach and the module handle, which on this platform
// is the address of the library's resource table.
__attribute__((constructor)) void AttachToProcess() {
    ExporterLibraryEntry(&PluginResources, WIN_DLL_PROCESS_ATTACH, nullptr);
}

}  // namespace

char* LoadExporterString(uint32_t id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return nullptr;
    buffer[0] = '\0';
    WinLoadString(gModule, id, buffer, size);
    buffer[size - 1] = '\0';
    return buffer;
}
