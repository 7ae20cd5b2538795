// The importer library as a module: its entry function, which keeps the module handle, and
// the string loading that reads the library's string table through that handle.
#include <stdint.h>
#include <string.h>

#include "host/win_facilities.h"
#include "import/import_state.h"

namespace {

constexpr char kInvalidResource[] = "importzorvexml: invalid resource id";

ModuleHandle gModule = nullptr;

}  // namespace

// The module handle arrives with the process attach; every reason is accepted.
int32_t PluginLibraryEntry(ModuleHandle module, uint32_t reason, void* /*reserved*/) {
    if (reason == WIN_DLL_PROCESS_ATTACH) gModule = module;
    return 1;
}

bool LoadPluginString(uint32_t id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return false;
    if (WinLoadString(gModule, id, buffer, size) > 0) return true;
    // The fallback text is cut to the buffer and stays NUL-terminated.
    size_t keep = strlen(kInvalidResource);
    if (keep > (size_t)size - 1) keep = (size_t)size - 1;
    memcpy(buffer, kInvalidResource, keep);
    buffer[keep] = '\0';
    return false;
}
