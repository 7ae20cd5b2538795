// What the stand-in host needs from the operating system, with one implementation per side
// (platform/posix/, platform/win32/): opening a plug-in library and finding its entry points,
// reading the resources of its module (dialog templates, version texts), the folder of the
// running program, the registry for a run, and whether a stream is a terminal.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "host/plugin_module.h"
#include "resources/resource_types.h"

namespace zhost {

// One control of a dialog template.
struct DialogTemplateItem {
    int16_t id = 0;  // -1 for a label nobody addresses
    ResItemKind kind = RES_ITEM_STATIC;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string text;
};

// A dialog template as the host reads it from a plug-in's resources.
struct DialogTemplate {
    int16_t id = 0;
    std::string title;
    int16_t cx = 0, cy = 0;
    std::string font;
    int16_t fontSize = 0;
    std::vector<DialogTemplateItem> items;
};

// The version resource's texts.
struct VersionTexts {
    std::string fileDescription;
    std::string fileVersion;
};

// Opens a library and attaches it to the process (its entry function runs). Null with a
// message in `error` when it cannot be loaded. Libraries stay loaded for the process's life.
void* OpenLibrary(const std::string& path, std::string* error);
// An exported function or object of the library, by name; null when there is none.
void* LibrarySymbol(void* library, const char* name);
// The module handle through which the library's resources are read.
ModuleHandle LibraryModule(void* library);

// The dialog template `id` of a module; false when it has none (or it cannot be read).
bool LoadDialogTemplate(ModuleHandle module, int16_t id, DialogTemplate* dialog);
// False when the module has no version resource.
bool LoadVersionTexts(ModuleHandle module, VersionTexts* texts);

// The folder that holds the running program; empty when it cannot be found.
std::string ProgramDirectory();

// Makes `name` the per-user registry of this process from here on: a file on Linux, a key
// of its own that stands for HKEY_CURRENT_USER on Windows. Empty: the user's own registry.
void UseRegistry(const std::string& name);

bool IsTerminal(FILE* stream);

}  // namespace zhost
