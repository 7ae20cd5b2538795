// Loads a plug-in library (.fxt) and calls it as the host does: the library is opened, which
// attaches it to the process (its entry function takes the module handle then), its six
// entry points are resolved by name, its module handle is taken, and the host's
// opening calls are made. Libraries stay loaded for the life of the process, as a host keeps
// its plug-ins until it exits.
#pragma once
#include <string>

#include "host/plugin_entry.h"
#include "platform/system.h"

namespace zhost {

struct PluginMenuEntry {
    std::string command;  // the menu command text
    std::string description;
    std::string name;
};

struct Plugin {
    std::string path;
    void* library = nullptr;
    ModuleHandle module = nullptr;  // through which the library's resources are read
    PluginVersionFn version = nullptr;
    PluginInitFn init = nullptr;
    PluginEnumerateFn enumerate = nullptr;
    PluginMenuStatusFn menuStatus = nullptr;
    PluginInvokeFn invoke = nullptr;
    PluginTerminateFn terminate = nullptr;
    PluginMenuEntry menu;  // the texts of menu index 0
};

// Opens the library, resolves its entry points and resources, checks its interface version
// and calls init and enumerate (menu index 0) as the host does when it loads a plug-in.
// False with a one-line message in `error` when any of that fails.
bool LoadPlugin(const std::string& path, Plugin* plugin, std::string* error);

// Runs the plug-in's menu command as the host does when the user picks it: invoke with menu
// index 0, a host context for the plug-in's module, and the two region pointers. Returns
// the entry point's result.
int16_t InvokePlugin(const Plugin& plugin, SelectionRegion* first, SelectionRegion* second);

}  // namespace zhost
