// The importer library as a module: its entry function, which keeps the module handle, and
// the string loading that reads the library's string table through that handle.
#include "import/import_module.h"

#include <stdint.h>

#include "host/module_strings.h"

namespace {

constexpr char kMissingString[] = "importzorvexml: invalid resource id";

ModuleHandle gModule = nullptr;

}  // namespace

// The module handle arrives with the process attach; every reason is accepted.
int32_t PluginLibraryEntry(ModuleHandle module, uint32_t reason, void* /*reserved*/) {
    if (reason == WIN_DLL_PROCESS_ATTACH) gModule = module;
    return 1;
}

bool LoadPluginString(uint32_t id, char* buffer, int size) {
    return LoadModuleString(gModule, id, buffer, size, kMissingString) != 0;
}
