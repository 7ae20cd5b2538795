// The exporter's resources: its string table (menu texts and alert texts), the directory
// dialog, the statistics report dialog and the version description. The host and the
// plug-in's string loading find them through the module handle, which is the address of
// PluginResources.
#include "host/plugin_entry.h"
#include "resources/message_ids.h"
#include "resources/resource_types.h"

namespace {

// Menu texts (1 to 3) and alert texts (4 to 15), byte for byte as the user reads them.
const ResString kStrings[] = {
    {EXPORT_STRING_MENU_COMMAND, "Export in ZORVE XML...1.6"},
    {EXPORT_STRING_MENU_DESCRIPTION, "ZORVE XML"},
    {EXPORT_STRING_MENU_NAME, "ZORVE XML"},
    {EXPORT_ALERT_PATH, "Path non correct!"},
    {EXPORT_ALERT_HEADER_FILE, "ZDF File Name Problems!"},
    {EXPORT_ALERT_MAIN_SCORE_FILE, "SZF Main Score File Name Problems!"},
    {EXPORT_ALERT_PART_SCORE_FILE, "SZF Part Score File Name Problems!"},
    {EXPORT_ALERT_LOG_FILE, "Log File Name Problems!"},
    {EXPORT_QUESTION_OVERWRITE, "Overwrite ZDF File?"},
    {EXPORT_ALERT_NO_TABLE_FILE, "File ExportZORVEXML.tab Containing Expressions and Articulations Table \n"
         "has to placed in the directory in which the ZDF Files are produced!\n"
         "For that lack of the file, Single Char Expressions and Articulations will not be "
         "managed!!"},
    {EXPORT_ALERT_MISSING_ARTICULATION, "Missing Entry in ExportZORVEXML table\n"
         "See the <part number><filename>.LOG file for details !!\n"
         "Articulation Table to be filled."},
    {EXPORT_ALERT_MISSING_SINGLE_CHAR, "Missing Entry in ExportZORVEXML table\n"
         "See the <part number><filename>.LOG file for details !!\n"
         "Single Char Expression to be completed!"},
    {EXPORT_ALERT_MISSING_SHAPE, "Missing Entry in ExportZORVEXML table\n"
         "See the <part number><filename>.LOG file for details !!\n"
         "Shape Expression to be Completed"},
    {EXPORT_ALERT_MISSING_CHORD, "Missing Entry in ExportZORVEXML table\n"
         "See the <part number><filename>.LOG file for details !!\n"
         "Chord/fretboard to be Completed"},
    {EXPORT_ALERT_PACKAGE_PLACE, "ZDF Package could not replace the previous one! The previous package is kept."},
};

// The directory dialog: the typed text is the package directory.
const ResDialogItem kDirectoryItems[] = {
    {-1, RES_ITEM_STATIC, 7, 9, 40, 8, "Directory:"},
    {3, RES_ITEM_EDIT, 50, 7, 200, 13, ""},
    {1, RES_ITEM_DEFBUTTON, 75, 30, 50, 14, "Ok"},
    {2, RES_ITEM_BUTTON, 135, 30, 50, 14, "Cancel"},
};

// The statistics report. Each row is a label and two number fields (found, saved); the left
// column holds rows 0 to 9 and "Staff Systems", the right column rows 10 to 19 and
// "Smart Shapes". Found numbers have item ids 3..22, 43, 44; saved numbers the same plus 100.
#define ROW_Y(n) (int16_t)(46 + 11 * (n))
#define LEFT_ROW(n, label, found)                                   \
    {-1, RES_ITEM_STATIC, 14, ROW_Y(n), 76, 8, label},              \
    {found, RES_ITEM_STATIC, 92, ROW_Y(n), 30, 8, "0"},             \
    {found + 100, RES_ITEM_STATIC, 127, ROW_Y(n), 30, 8, "0"}
#define RIGHT_ROW(n, label, found)                                  \
    {-1, RES_ITEM_STATIC, 167, ROW_Y(n), 76, 8, label},             \
    {found, RES_ITEM_STATIC, 245, ROW_Y(n), 30, 8, "0"},            \
    {found + 100, RES_ITEM_STATIC, 283, ROW_Y(n), 30, 8, "0"}

const ResDialogItem kReportItems[] = {
    {-1, RES_ITEM_STATIC, 10, 4, 303, 8, "ZORVE XML Export Plug-in"},
    {-1, RES_ITEM_STATIC, 10, 12, 303, 8, "Version 1.2"},
    {-1, RES_ITEM_STATIC, 10, 20, 303, 8, "Symbols found in the score and saved"},
    {-1, RES_ITEM_STATIC, 10, 28, 303, 8, "in the ZORVE XML files"},
    LEFT_ROW(0, "Measure:", 3),
    LEFT_ROW(1, "Notes:", 4),
    LEFT_ROW(2, "Grace Notes:", 5),
    LEFT_ROW(3, "Rests:", 6),
    LEFT_ROW(4, "Tuplets:", 7),
    LEFT_ROW(5, "Note Expressions:", 8),
    LEFT_ROW(6, "Measure Expressions:", 9),
    LEFT_ROW(7, "Articulations:", 10),
    LEFT_ROW(8, "Lyrics:", 11),
    LEFT_ROW(9, "Measure Text:", 12),
    LEFT_ROW(10, "Staff Systems", 43),
    RIGHT_ROW(0, "Page Text:", 13),
    RIGHT_ROW(1, "Key Changes:", 14),
    RIGHT_ROW(2, "Time Sig. Changes:", 15),
    RIGHT_ROW(3, "Clef Changes:", 16),
    RIGHT_ROW(4, "Repeats:", 17),
    RIGHT_ROW(5, "Text Repeats:", 18),
    RIGHT_ROW(6, "Measure Numbers:", 19),
    RIGHT_ROW(7, "Chord Symbols:", 20),
    RIGHT_ROW(8, "Measure Graphics:", 21),
    RIGHT_ROW(9, "Page Graphics:", 22),
    RIGHT_ROW(10, "Smart Shapes:", 44),
    {-1, RES_ITEM_STATIC, 14, 174, 110, 8, "Total Number of Symbols"},
    {45, RES_ITEM_STATIC, 127, 174, 30, 8, "0"},
    {-1, RES_ITEM_STATIC, 14, 185, 110, 8, "Number of saved symbols"},
    {46, RES_ITEM_STATIC, 127, 185, 30, 8, "0"},
    {-1, RES_ITEM_STATIC, 14, 196, 110, 8, "Percentage of saved"},
    {47, RES_ITEM_STATIC, 127, 196, 30, 8, "0"},
    {1, RES_ITEM_DEFBUTTON, 136, 222, 50, 14, "Done"},
};

#undef LEFT_ROW
#undef RIGHT_ROW
#undef ROW_Y

const ResDialog kDialogs[] = {
    {20129, "Export Zorve XML Directory", 260, 52, "MS Sans Serif", 8, kDirectoryItems,
     (int16_t)(sizeof kDirectoryItems / sizeof kDirectoryItems[0])},
    {20128, "ZORVE Format Statistic Report", 323, 245, "MS Sans Serif", 8, kReportItems,
     (int16_t)(sizeof kReportItems / sizeof kReportItems[0])},
};

}  // namespace

extern "C" PLUGIN_EXPORT const ResourceTable PluginResources = {
    kStrings, (int32_t)(sizeof kStrings / sizeof kStrings[0]),
    kDialogs, (int32_t)(sizeof kDialogs / sizeof kDialogs[0]),
    "Export to ZORVEXML Plug-in", "1.2",
};
