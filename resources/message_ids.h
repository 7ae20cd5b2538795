// The messages both plug-ins raise, named once for the plug-ins, their string tables and the
// command that shows them: the exporter's string ids and the importer's literal alert texts.
#pragma once

// The exporter's string table: menu texts 1 to 3, alerts 4 to 15.
#define EXPORT_STRING_MENU_COMMAND 1
#define EXPORT_STRING_MENU_DESCRIPTION 2
#define EXPORT_STRING_MENU_NAME 3
#define EXPORT_ALERT_PATH 4               // the directory was cancelled or cannot be made
#define EXPORT_ALERT_HEADER_FILE 5
#define EXPORT_ALERT_MAIN_SCORE_FILE 6
#define EXPORT_ALERT_PART_SCORE_FILE 7
#define EXPORT_ALERT_LOG_FILE 8
#define EXPORT_QUESTION_OVERWRITE 9
#define EXPORT_ALERT_NO_TABLE_FILE 10
#define EXPORT_ALERT_MISSING_ARTICULATION 11
#define EXPORT_ALERT_MISSING_SINGLE_CHAR 12
#define EXPORT_ALERT_MISSING_SHAPE 13
#define EXPORT_ALERT_MISSING_CHORD 14
#define EXPORT_ALERT_PACKAGE_PLACE 15     // the new package could not replace the previous one

// The importer shows literal texts.
#define IMPORT_TEXT_NOT_FOUND "File not found.Please retype! "
#define IMPORT_TEXT_NO_INFORMATION "There's no information from this file "
