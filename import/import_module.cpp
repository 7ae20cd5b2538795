// The importer library as a module: its entry function, which keeps the module handle, and
// the string loading that reads the library's string table through that handle.
#include "import/import_module.h"

#include <stdint.h>
#include <string.h>

#include "host/win_facilities.h"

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
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = '\0';
    bool found = WinLoadString(gModule, id, buffer, size) > 0;
    if (!found) {
        // The missing-string text is cut to the buffer like a string of the table.
        size_t keep = strlen(kMissingString);
        if (keep > (size_t)size - 1) keep = (size_t)size - 1;
        memcpy(buffer, kMissingString, keep);
        buffer[keep] = '\0';
    }
    buffer[size - 1] = '\0';
    return found;
}
