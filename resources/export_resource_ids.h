/* Ids of the exporter's resources: its strings, its two dialogs and their controls. Plain C
   defines, read by the resource script as well as by the code. */
#ifndef ZORVE_EXPORT_RESOURCE_IDS_H
#define ZORVE_EXPORT_RESOURCE_IDS_H

/* Menu texts, one per field of the menu description block. */
#define EXPORT_STRING_MENU_COMMAND 1
#define EXPORT_STRING_MENU_DESCRIPTION 2
#define EXPORT_STRING_MENU_NAME 3

/* Alerts. Each ends the run except the mapping-table notices (10 to 14). */
#define EXPORT_ALERT_PATH 4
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
#define EXPORT_ALERT_PACKAGE_PLACE 15 /* the new package could not replace the previous one */

/* A label that nobody addresses. */
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

/* The directory dialog: the typed text is the package directory. */
#define EXPORT_DIALOG_DIRECTORY 20129
#define EXPORT_ITEM_DIRECTORY_EDIT 3

/* The statistics report. Rows 0 to 19 show their found number in items 3 to 22, rows 20
   and 21 in items 43 and 44; each saved number sits 100 above its found number. */
#define EXPORT_DIALOG_REPORT 20128
#define EXPORT_ITEM_REPORT_FOUND_FIRST 3
#define EXPORT_ITEM_REPORT_FOUND_LATE 43
#define EXPORT_ITEM_REPORT_SAVED 100
#define EXPORT_ITEM_REPORT_TOTAL 45
#define EXPORT_ITEM_REPORT_SAVED_TOTAL 46
#define EXPORT_ITEM_REPORT_PERCENTAGE 47
#define EXPORT_ITEM_REPORT_DONE 1

#endif
