// The exporter library as a module: its strings, read through the module handle.
#pragma once
#include <cstdint>
#include "export/export_state.h"

// Loads string `id` of this plug-in (exporter rule: size 0 gives null; else truncated and
// NUL-terminated).
char* LoadExporterString(uint32_t id, char* buffer, int size);
