/* The string loading both plug-ins share: a string of the library's own string table, read
 * through its module handle, with one contract whichever plug-in asks. */
#pragma once
#include <stdint.h>
#include <string.h>

#include "host/win_facilities.h"

/* Loads string `id` of `module` into `buffer`, cut to `size` and NUL-terminated: nonzero when
 * the module has the string; zero, with `missing` cut the same way, when it has not; zero,
 * and the buffer untouched, for no buffer or no room. */
static inline int LoadModuleString(ModuleHandle module, uint32_t id, char* buffer, int size,
                                   const char* missing) {
    if (buffer == 0 || size <= 0) return 0;
    buffer[0] = '\0';
    if (WinLoadString(module, id, buffer, size) > 0) {
        buffer[size - 1] = '\0';
        return 1;
    }
    size_t keep = strlen(missing);
    if (keep > (size_t)size - 1) keep = (size_t)size - 1;
    memcpy(buffer, missing, keep);
    buffer[keep] = '\0';
    return 0;
}
