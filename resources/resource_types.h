// The resources of one plug-in library, as the Linux build carries them: its string table,
// dialog templates and version description, generated from the library's resource script.
// Each library defines one ResourceTable and exports it under the name
// PLUGIN_RESOURCES_SYMBOL; its address is the library's module handle there, through which
// the string loading and the host's dialog and alert services find the resources.
#pragma once
#include <stdint.h>

#define PLUGIN_RESOURCES_SYMBOL "PluginResources"

typedef struct ResString {
    uint32_t id;
    const char* text;
} ResString;

typedef enum ResItemKind {
    RES_ITEM_STATIC = 0,    // a label or a number field
    RES_ITEM_EDIT = 1,      // an edit field
    RES_ITEM_BUTTON = 2,    // a push button
    RES_ITEM_DEFBUTTON = 3  // the default push button
} ResItemKind;

typedef struct ResDialogItem {
    int16_t id;  // -1 for a label nobody addresses
    ResItemKind kind;
    int16_t x, y, cx, cy;  // dialog units
    const char* text;
} ResDialogItem;

typedef struct ResDialog {
    int16_t id;
    const char* title;
    int16_t cx, cy;
    const char* font;
    int16_t fontSize;
    const ResDialogItem* items;
    int16_t itemCount;
} ResDialog;

typedef struct ResourceTable {
    const ResString* strings;
    int32_t stringCount;
    const ResDialog* dialogs;
    int32_t dialogCount;
    const char* fileDescription;  // version resource
    const char* fileVersion;
} ResourceTable;
