// STUB: the exporter's string table and dialog templates, to be written.
#include "resources/resource_types.h"
#include "host/plugin_entry.h"
extern "C" PLUGIN_EXPORT const ResourceTable PluginResources = {nullptr, 0, nullptr, 0, "", ""};
