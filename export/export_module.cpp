// The exporter library as a module: its entry function, which keeps the module handle, and
// the string loading that reads the library's string table through that handle. Also the
// home of the plug-in's single-instance state.
#include "export/export_module.h"

#include <stdint.h>

#include "export/export_state.h"
#include "host/module_strings.h"

ExportState gExport;
MappingTables gMappingTables;

namespace {

ModuleHandle gModule = nullptr;

}  // namespace

// The module handle arrives with the process attach; every reason is accepted.
int32_t PluginLibraryEntry(ModuleHandle module, uint32_t reason, void* /*reserved*/) {
    if (reason == WIN_DLL_PROCESS_ATTACH) gModule = module;
    return 1;
}

bool LoadPluginString(uint32_t id, char* buffer, int size) {
    return LoadModuleString(gModule, id, buffer, size, "") != 0;
}
