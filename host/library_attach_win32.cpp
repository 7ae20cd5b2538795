// The Windows library entry point: the loader calls it with the library's HINSTANCE, which
// is the module handle through which the string resources and dialog templates are read.
#include <windows.h>

#include "host/plugin_module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    PluginLibraryEntry((ModuleHandle)instance, (uint32_t)reason, reserved);
    return TRUE;
}
