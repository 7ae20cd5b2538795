// The importer library as a module: its strings, read through the module handle.
#pragma once
#include <cstdint>

// Loads string `id` of this plug-in into `buffer`, cut to `size` and NUL-terminated: true when
// the library has the string; false, with the text "importzorvexml: invalid resource id" cut
// the same way, when it has not; false, and the buffer untouched, for no buffer or no room.
bool LoadPluginString(uint32_t id, char* buffer, int size);
