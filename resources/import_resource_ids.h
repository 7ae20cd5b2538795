/* Ids of the importer's resources: its strings, its dialog and the dialog's controls. Plain C
   defines, read by the resource script as well as by the code. */
#ifndef ZORVE_IMPORT_RESOURCE_IDS_H
#define ZORVE_IMPORT_RESOURCE_IDS_H

/* Menu texts, one per field of the menu description block. */
#define IMPORT_STRING_MENU_COMMAND 20000
#define IMPORT_STRING_MENU_DESCRIPTION 20001
#define IMPORT_STRING_MENU_NAME 20002

/* The importer's alerts are literal texts, not strings of its table. */
#define IMPORT_TEXT_NOT_FOUND "File not found.Please retype! "
#define IMPORT_TEXT_NO_INFORMATION "There's no information from this file "

/* The import dialog: the path typed into the edit control is the file to import. */
#define IMPORT_DIALOG_FILE 20100
#define IMPORT_ITEM_PATH 20101

#endif
