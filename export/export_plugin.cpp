// The exporter's six entry points: the interface version, the one menu command and its
// texts, and the command itself, which is the export driver.
#include "export/export_state.h"
#include "export/export_module.h"
#include "export/export_score.h"
#include "host/plugin_entry.h"
#include "resources/export_resource_ids.h"

namespace {

// String ids of the menu texts, one per field of the menu description block.
struct MenuField {
    unsigned offset;
    uint32_t stringId;
};
constexpr MenuField kMenuFields[] = {
    {MENU_OFF_COMMAND, EXPORT_STRING_MENU_COMMAND},
    {MENU_OFF_DESCRIPTION, EXPORT_STRING_MENU_DESCRIPTION},
    {MENU_OFF_NAME, EXPORT_STRING_MENU_NAME},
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
    // The two words at 192 and 194 are the host's; the exporter leaves them as they are.
    return 1;
}

int16_t FinaleExtensionGetMenuStatus(uint32_t) { return 1; }

int16_t FinaleExtensionInvoke(HostContext context, int16_t menuIndex, SelectionRegion* first,
                              SelectionRegion* second) {
    if (menuIndex > 0) return 0;
    return ExportScore(context, first, second);
}

void FinaleExtensionTerminate(uint32_t) {}
