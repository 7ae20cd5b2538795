// The importer's resources: its menu texts, the file name dialog and the version
// description. The host and the plug-in's string loading find them through the module
// handle, which is the address of PluginResources.
#include "host/plugin_entry.h"
#include "resources/resource_types.h"

namespace {

const ResString kStrings[] = {
    {20000, "Import from ZORVE XML ..."},
    {20001, "Load a Zorve Music format XML file."},
    {20002, "ImportZorveXml"},
};

// The import dialog: the path typed into item 20101 is the file to import.
const ResDialogItem kImportItems[] = {
    {20101, RES_ITEM_EDIT, 31, 7, 231, 13, ""},
    {1, RES_ITEM_DEFBUTTON, 299, 7, 50, 14, "OK"},
    {2, RES_ITEM_BUTTON, 299, 29, 50, 14, "Cancel"},
};

const ResDialog kDialogs[] = {
    {20100, "Enter name of file XML to be loaded", 358, 61, "MS Sans Serif", 8, kImportItems,
     (int16_t)(sizeof kImportItems / sizeof kImportItems[0])},
};

}  // namespace

extern "C" PLUGIN_EXPORT const ResourceTable PluginResources = {
    kStrings, (int32_t)(sizeof kStrings / sizeof kStrings[0]),
    kDialogs, (int32_t)(sizeof kDialogs / sizeof kDialogs[0]),
    "Finale Plug-In: importzorvexml", "1.1",
};
