// The module handle of a plug-in library and its library entry function. The system hands
// the handle to the entry function when it attaches the library to a process; the plug-in
// keeps it and reads its string resources and dialog templates through it. The handle is
// opaque: on Windows it is the library's HINSTANCE.
#pragma once
#include <stdint.h>

typedef const struct PluginModuleRecord* ModuleHandle;

// Library entry function reasons.
#define WIN_DLL_PROCESS_DETACH 0
#define WIN_DLL_PROCESS_ATTACH 1

#ifdef __cplusplus
extern "C" {
#endif

// Each plug-in defines it: keeps the handle on process attach and accepts every reason
// (result 1). The system's loader calls it (host/library_attach_*.cpp).
int32_t PluginLibraryEntry(ModuleHandle module, uint32_t reason, void* reserved);

#ifdef __cplusplus
}
#endif
