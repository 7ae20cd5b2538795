// The importer's six entry points: the interface version, the one menu command and its
// texts, and the command itself, which runs the import dialog.
#include "host/le_access.h"
#include "host/plugin_entry.h"
#include "import/import_driver.h"
#include "import/import_module.h"
#include "import/import_state.h"
#include "resources/import_resource_ids.h"

namespace {

// String ids of the menu texts, one per field of the menu description block.
struct MenuField {
    unsigned offset;
    uint32_t stringId;
};
constexpr MenuField kMenuFields[] = {
    {MENU_OFF_COMMAND, IMPORT_STRING_MENU_COMMAND},
    {MENU_OFF_DESCRIPTION, IMPORT_STRING_MENU_DESCRIPTION},
    {MENU_OFF_NAME, IMPORT_STRING_MENU_NAME},
};

}  // namespace

uint32_t FinaleExtensionVersion(uint32_t) { return PLUGIN_INTERFACE_VERSION; }

int16_t FinaleExtensionInit(uint32_t, uint32_t* out) {
    if (out != nullptr) *out = 0;
    return 1;
}

int16_t FinaleExtensionEnumerate(uint32_t, int16_t menuIndex, void* menuBlock) {
    if (menuIndex > 0 || menuBlock == nullptr) return 0;
    uint8_t* block = (uint8_t*)menuBlock;
    for (const MenuField& field : kMenuFields)
        LoadPluginString(field.stringId, (char*)block + field.offset, MENU_FIELD_SIZE);
    LeSetU16(block, MENU_OFF_WORD1, 0);
    LeSetU16(block, MENU_OFF_WORD2, 0);
    return 1;
}

int16_t FinaleExtensionGetMenuStatus(uint32_t) { return 1; }

// The import runs inside the dialog that ShowImportDialog opens; the regions are not used.
int16_t FinaleExtensionInvoke(HostContext context, int16_t menuIndex, SelectionRegion*,
                              SelectionRegion*) {
    ShowImportDialog(context, menuIndex);
    return 0;
}

void FinaleExtensionTerminate(uint32_t) {}
