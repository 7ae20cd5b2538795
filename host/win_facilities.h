// The few operating-system facilities the plug-ins use besides the host services: string
// resources, the per-user registry, path splitting and directory creation. The stand-in
// platform implements them; the plug-ins compose paths with WIN_PATH_SEPARATOR.
#pragma once
#include <stdint.h>
#include "resources/resource_types.h"

#define WIN_PATH_SEPARATOR '/'
#define WIN_PATH_SEPARATOR_STR "/"
#define WIN_MAX_PATH 260

// Library entry function reasons.
#define WIN_DLL_PROCESS_ATTACH 1
#define WIN_DLL_PROCESS_DETACH 0

// Registry results.
#define WIN_ERROR_SUCCESS 0
#define WIN_ERROR_FILE_NOT_FOUND 2
#define WIN_ERROR_MORE_DATA 234

// Directory creation results.
#define WIN_DIR_CREATED 0
#define WIN_DIR_EXISTS 1
#define WIN_DIR_FAILED 2

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WinRegKeyRecord* WinRegKey;

// Loads string `id` of the module into buffer (truncated to bufferSize - 1 characters and
// always NUL-terminated when bufferSize > 0). Returns the number of characters copied, 0 when
// the module has no such string (the buffer then holds the empty text).
int32_t WinLoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t bufferSize);

// Registry under the current user. Open fails with WIN_ERROR_FILE_NOT_FOUND when the key does
// not exist and `create` is 0. Query copies at most *size bytes; *size gets the value's size.
int32_t WinRegOpenKey(const char* subKey, int32_t create, WinRegKey* key);
int32_t WinRegQueryValue(WinRegKey key, const char* valueName, void* data, uint32_t* size);
int32_t WinRegSetValue(WinRegKey key, const char* valueName, const void* data, uint32_t size);
void WinRegCloseKey(WinRegKey key);

// Splits a path into drive ("C:" or empty), directory (with its trailing separator), file
// name and extension (with its leading point). Both '\' and '/' separate. Each part is cut
// to its buffer (size includes the NUL); a null part is skipped.
void WinSplitPath(const char* path, char* drive, int32_t driveSize, char* dir, int32_t dirSize,
                  char* fname, int32_t fnameSize, char* ext, int32_t extSize);

// Creates one directory level: WIN_DIR_CREATED, WIN_DIR_EXISTS or WIN_DIR_FAILED.
int32_t WinCreateDirectory(const char* path);

#ifdef __cplusplus
}
#endif
