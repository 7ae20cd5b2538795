#include "platform/plugin_loader.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "platform/host_context.h"

namespace zhost {

namespace {

// One entry point or the resource table: its exported name and where its address goes.
struct SymbolSlot {
    const char* name;
    void** address;
};

// The text of one 64-byte field of the menu description block, read up to its NUL or the
// end of the field, whichever comes first.
std::string MenuField(const uint8_t* block, unsigned offset) {
    const char* field = (const char*)block + offset;
    return std::string(field, strnlen(field, MENU_FIELD_SIZE));
}

}  // namespace

bool LoadPlugin(const std::string& path, Plugin* plugin, std::string* error) {
    Plugin loaded;
    loaded.path = path;
    // RTLD_LOCAL: both plug-ins export the same names; each must keep its own.
    loaded.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded.library == nullptr) {
        const char* why = dlerror();
        *error = "cannot load plug-in " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    void* resources = nullptr;
    const SymbolSlot slots[] = {
        {"FinaleExtensionVersion", (void**)&loaded.version},
        {"FinaleExtensionInit", (void**)&loaded.init},
        {"FinaleExtensionEnumerate", (void**)&loaded.enumerate},
        {"FinaleExtensionGetMenuStatus", (void**)&loaded.menuStatus},
        {"FinaleExtensionInvoke", (void**)&loaded.invoke},
        {"FinaleExtensionTerminate", (void**)&loaded.terminate},
        {PLUGIN_RESOURCES_SYMBOL, &resources},
    };
    for (const SymbolSlot& slot : slots) {
        *slot.address = dlsym(loaded.library, slot.name);
        if (*slot.address == nullptr) {
            *error = "plug-in " + path + " has no " + slot.name;
            return false;
        }
    }
    loaded.module = (ModuleHandle)resources;

    uint32_t version = loaded.version(0);
    if (version != PLUGIN_INTERFACE_VERSION) {
        char hex[16];
        snprintf(hex, sizeof hex, "0x%X", (unsigned)version);
        *error = "plug-in " + path + " has interface version " + hex;
        return false;
    }
    uint32_t initValue = 0;
    if (loaded.init(0, &initValue) == 0) {
        *error = "plug-in " + path + " refused to start";
        return false;
    }
    uint8_t block[MENU_BLOCK_SIZE] = {0};
    if (loaded.enumerate(0, 0, block) == 0) {
        *error = "plug-in " + path + " offers no menu command";
        return false;
    }
    loaded.menu.command = MenuField(block, MENU_OFF_COMMAND);
    loaded.menu.description = MenuField(block, MENU_OFF_DESCRIPTION);
    loaded.menu.name = MenuField(block, MENU_OFF_NAME);
    *plugin = loaded;
    return true;
}

int16_t InvokePlugin(const Plugin& plugin, SelectionRegion* first, SelectionRegion* second) {
    // A host offers only the commands the plug-in reports as available.
    if (plugin.invoke == nullptr || plugin.menuStatus(0) == 0) return 0;
    HostContext context = MakeHostContext(plugin.module);
    int16_t result = plugin.invoke(context, 0, first, second);
    FreeHostContext(context);
    return result;
}

std::string ProgramDirectory() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    std::string path(buffer, (size_t)n);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace zhost
