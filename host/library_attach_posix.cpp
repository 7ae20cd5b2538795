// Plays the system loader's part where there is no Windows loader: when the library is
// loaded into a process, its entry function gets the process attach and the module handle,
// which here is the address of the library's resource table.
#include "host/plugin_module.h"

extern "C" const struct ResourceTable PluginResources;

namespace {

__attribute__((constructor)) void AttachToProcess() {
    PluginLibraryEntry((ModuleHandle)&PluginResources, WIN_DLL_PROCESS_ATTACH, nullptr);
}

}  // namespace
