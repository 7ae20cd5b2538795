/*
 * Turns a plug-in library on disk into a filled table of callable entry points, then runs its menu
 * command on request. Loading works on a local copy in a fixed order: open, resolve symbols, take
 * the module handle, compare versions, initialise, enumerate. The first step that fails ends it
 * with a message. Invoking relies on that finished table and wraps the call in a host context made
 * for it alone.
 */
#include "platform/plugin_loader.h"

#include <stdio.h>
#include <string.h>

#include "platform/frame_services.h"
#include "platform/host_context.h"
#include "platform/system.h"

namespace zhost {

namespace {

// One entry point: its exported name and where its address goes.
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

// `plugin` is assigned only after the last step, so on false the caller's object is unchanged and
// just `error` is set.
bool LoadPlugin(const std::string& path, Plugin* plugin, std::string* error) {
    Plugin loaded;
    loaded.path = path;
    std::string why;
    loaded.library = OpenLibrary(path, &why);
    if (loaded.library == nullptr) {
        *error = "cannot load plug-in " + path + ": " + why;
        return false;
    }
    // Each slot points into `loaded`, so the loop below fills the typed function pointers
    // directly.
    const SymbolSlot slots[] = {
        {"FinaleExtensionVersion", (void**)&loaded.version},
        {"FinaleExtensionInit", (void**)&loaded.init},
        {"FinaleExtensionEnumerate", (void**)&loaded.enumerate},
        {"FinaleExtensionGetMenuStatus", (void**)&loaded.menuStatus},
        {"FinaleExtensionInvoke", (void**)&loaded.invoke},
        {"FinaleExtensionTerminate", (void**)&loaded.terminate},
    };
    for (const SymbolSlot& slot : slots) {
        *slot.address = LibrarySymbol(loaded.library, slot.name);
        if (*slot.address == nullptr) {
            *error = "plug-in " + path + " has no " + slot.name;
            return false;
        }
    }
    loaded.module = LibraryModule(loaded.library);
    if (loaded.module == nullptr) {
        *error = "plug-in " + path + " has no resources";
        return false;
    }

    // Checked ahead of init, so a plug-in with another interface version is never started.
    uint32_t version = loaded.version(0);
    if (version != PLUGIN_INTERFACE_VERSION) {
        // The longest text, "0xFFFFFFFF", takes 11 bytes with its NUL.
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
    // Zeroed first, so a field the plug-in leaves untouched reads as an empty text.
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

// A default-made `Plugin` has a null `invoke`, and testing that first keeps the equally null
// `menuStatus` from being called. A return of 0 can therefore also mean that nothing ran.
int16_t InvokePlugin(const Plugin& plugin, SelectionRegion* first, SelectionRegion* second) {
    // A host offers only the commands the plug-in reports as available.
    if (plugin.invoke == nullptr || plugin.menuStatus(0) == 0) return 0;
    HostContext context = MakeHostContext(plugin.module);
    int16_t result = plugin.invoke(context, 0, first, second);
    ReleaseAllFrames();
    FreeHostContext(context);
    return result;
}

}  // namespace zhost
