// The six entry points that every plug-in library exports under these fixed names, and the
// menu description block the host hands to the enumerate entry point.
#pragma once
#include <stdint.h>
#include "host/host_services.h"

#define PLUGIN_INTERFACE_VERSION HOST_INTERFACE_VERSION

// Menu description block (owned by the host): three 64-byte NUL-terminated text fields and
// two 16-bit words.
#define MENU_BLOCK_SIZE 196
#define MENU_FIELD_SIZE 64
#define MENU_OFF_COMMAND 0
#define MENU_OFF_DESCRIPTION 64
#define MENU_OFF_NAME 128
#define MENU_OFF_WORD1 192
#define MENU_OFF_WORD2 194

// Entry points use the host's calling convention (HOST_API). On Windows the library's module
// definition file names the six exports; elsewhere they are the library's visible symbols.
#if defined(_WIN32) || !defined(__GNUC__)
#define PLUGIN_EXPORT
#else
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

PLUGIN_EXPORT uint32_t HOST_API FinaleExtensionVersion(uint32_t unused);
PLUGIN_EXPORT int16_t HOST_API FinaleExtensionInit(uint32_t unused, uint32_t* out);
PLUGIN_EXPORT int16_t HOST_API FinaleExtensionEnumerate(uint32_t unused, int16_t menuIndex,
                                                        void* menuBlock);
PLUGIN_EXPORT int16_t HOST_API FinaleExtensionGetMenuStatus(uint32_t unused);
PLUGIN_EXPORT int16_t HOST_API FinaleExtensionInvoke(HostContext context, int16_t menuIndex,
                                                     SelectionRegion* first,
                                                     SelectionRegion* second);
PLUGIN_EXPORT void HOST_API FinaleExtensionTerminate(uint32_t unused);

#ifdef __cplusplus
}
#endif

typedef uint32_t(HOST_API* PluginVersionFn)(uint32_t);
typedef int16_t(HOST_API* PluginInitFn)(uint32_t, uint32_t*);
typedef int16_t(HOST_API* PluginEnumerateFn)(uint32_t, int16_t, void*);
typedef int16_t(HOST_API* PluginMenuStatusFn)(uint32_t);
typedef int16_t(HOST_API* PluginInvokeFn)(HostContext, int16_t, SelectionRegion*, SelectionRegion*);
typedef void(HOST_API* PluginTerminateFn)(uint32_t);
