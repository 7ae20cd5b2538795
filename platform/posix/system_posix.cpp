// The operating system on Linux: libraries through dlopen, and the resources of a plug-in
// module as the resource table the library exports (its module handle is that table's
// address, built from the library's resource script).
#include "platform/system.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

namespace zhost {

namespace {

const ResourceTable* Table(ModuleHandle module) { return (const ResourceTable*)module; }

}  // namespace

void* OpenLibrary(const std::string& path, std::string* error) {
    // RTLD_LOCAL: both plug-ins export the same names; each must keep its own.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        *error = why ? why : "unknown error";
    }
    return library;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

ModuleHandle LibraryModule(void* library) {
    return (ModuleHandle)dlsym(library, PLUGIN_RESOURCES_SYMBOL);
}

bool LoadDialogTemplate(ModuleHandle module, int16_t id, DialogTemplate* dialog) {
    const ResourceTable* table = Table(module);
    if (table == nullptr || table->dialogs == nullptr) return false;
    for (int32_t i = 0; i < table->dialogCount; i++) {
        const ResDialog& found = table->dialogs[i];
        if (found.id != id) continue;
        *dialog = DialogTemplate{found.id, found.title ? found.title : "", found.cx,
                                 found.cy, found.font ? found.font : "",   found.fontSize,
                                 {}};
        for (int16_t k = 0; found.items && k < found.itemCount; k++) {
            const ResDialogItem& item = found.items[k];
            dialog->items.push_back(
                {item.id, item.kind, item.x, item.y, item.cx, item.cy, item.text ? item.text : ""});
        }
        return true;
    }
    return false;
}

bool LoadVersionTexts(ModuleHandle module, VersionTexts* texts) {
    const ResourceTable* table = Table(module);
    if (table == nullptr || table->fileDescription == nullptr) return false;
    texts->fileDescription = table->fileDescription;
    texts->fileVersion = table->fileVersion ? table->fileVersion : "";
    return true;
}

std::string ProgramDirectory() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    std::string path(buffer, (size_t)n);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The registry file is named by $ZORVE_REGISTRY (platform/posix/win_registry_posix.cpp).
void UseRegistry(const std::string& name) {
    if (name.empty())
        unsetenv("ZORVE_REGISTRY");
    else
        setenv("ZORVE_REGISTRY", name.c_str(), 1);
}

bool IsTerminal(FILE* stream) { return isatty(fileno(stream)) != 0; }

}  // namespace zhost
