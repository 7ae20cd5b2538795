// The host services that a plug-in calls: plain C declarations, one function per service.
// Every call ends with the interface version HOST_INTERFACE_VERSION; the host refuses a call
// with any other version (it does nothing and returns 0).
//
// Records are named by a 32-bit tag and a key of 16-bit words. A 32-bit key field (an entry
// number) takes two words, low word first. Results are 16-bit: nonzero for success.
#pragma once
#include <stdint.h>
#include "host/selection_region.h"

// The calling convention of the host services and of the callbacks the host makes: the
// standard Windows one on Windows, the platform's own elsewhere.
#if defined(_WIN32)
#define HOST_API __stdcall
#else
#define HOST_API
#endif

#if defined(_WIN32)
#include "host/entry_frame_win32.h"
#else
#include "host/entry_frame_posix.h"
#endif

#define HOST_INTERFACE_VERSION 0x5000005u

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handles. The host context is handed to a plug-in's invoke entry point and passed
// back to the alert and dialog services, which find the plug-in's resources through it.
typedef struct HostContextRecord* HostContext;
typedef struct HostDialogRecord* HostDialog;
typedef int32_t HostProgress;

// The entry frame (HostEntryFrame): the music of one layer of one measure of one staff, as a
// copy that the plug-in holds between load and release. Its `entries` point at `count` entry
// records of ENTRY_RECORD_SIZE bytes each (host/entry_records.h). Its layout is the host's
// on Windows and the stand-in's own elsewhere, where a pointer does not fit its 32-bit field.
// Alert kinds.
#define HOST_ALERT_NOTICE 0x20
#define HOST_ALERT_QUESTION 0x21
// Result of a question.
#define HOST_ANSWER_YES 1
#define HOST_ANSWER_NO 2

// Dialog messages and controls.
#define HOST_MSG_INITDIALOG 272u
#define HOST_MSG_COMMAND 273u  // wParam low 16 bits: the control
#define HOST_CONTROL_OK 1
#define HOST_CONTROL_CANCEL 2

// A dialog procedure gets (dialog, message, first parameter, second parameter, user data)
// and returns 1 when it handled the message, 0 otherwise.
typedef int16_t(HOST_API* HostDialogProc)(HostDialog dialog, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam, void* userData);

// --- records ---------------------------------------------------------------------------
// Load: with a null buffer only *size is set to the record's size. Otherwise at most *size
// bytes are copied into the buffer; *size is then set to the record's full size.
// Result nonzero when the record exists.
int16_t HOST_API HostLoadRecord(uint32_t tag, const uint16_t* key, void* buffer, uint32_t* size,
                                uint32_t version);
// Save: writes the record (creating or replacing it) with `size` bytes of `data`.
void HOST_API HostSaveRecord(uint32_t tag, const uint16_t* key, const void* data, uint32_t size,
                             uint32_t version);
// Create: fails (0) when the record exists. A key whose first word is 0xFFFF gets the next
// free number for that tag, written back into key[0]. Null data creates `size` zero bytes.
int16_t HOST_API HostCreateRecord(uint32_t tag, uint16_t* key, const void* data, uint32_t size,
                                  uint32_t version);
void HOST_API HostDeleteRecord(uint32_t tag, const uint16_t* key, uint32_t version);

// --- entry frames ----------------------------------------------------------------------
// layer is 0-based (0..3); `frameOptions` is 1, the frame as the plug-ins read and write it.
// Null when the slot, measure or layer does not exist.
HostEntryFrame* HOST_API HostLoadEntryFrame(int16_t listWord, int16_t slot, int16_t measure,
                                            int16_t layer, int16_t frameOptions, uint32_t version);
// Writes the frame back: entries whose number is 0 get entry numbers, notes whose ID is 0
// get IDs (1, 2, ... in note order), and positions are recomputed.
void HOST_API HostSaveEntryFrame(HostEntryFrame* frame, uint32_t version);
void HOST_API HostReleaseEntryFrame(HostEntryFrame* frame, uint32_t version);
// Inserts `count` blank entries at index `position`; the frame's pointer and count then
// describe the grown array. Result nonzero on success.
int16_t HOST_API HostInsertEntries(HostEntryFrame* frame, int16_t position, int16_t count,
                                   uint32_t version);

// --- document ----------------------------------------------------------------------------
// Staff id of a slot (1-based) in the given list word; 0 when there is none.
int16_t HOST_API HostStaffSlotToStaffId(int16_t slot, int16_t listWord, uint32_t version);
// The key value of a measure (high byte mode, low byte signed accidental count), at
// `position` in it (0: its start) with `keyOptions` 0.
int16_t HOST_API HostKeySignatureAtMeasure(int16_t measure, int16_t staffId, int16_t position,
                                           int16_t keyOptions, uint32_t version);
// The third pointer gets the whole document's region; the first two, when not null, the
// same (the stand-in has no separate selection).
void HOST_API HostGetDocumentRegion(SelectionRegion* first, SelectionRegion* second,
                                    SelectionRegion* whole, uint32_t version);
// `updateOptions` is 0.
void HOST_API HostUpdateRegion(const SelectionRegion* region, int16_t updateOptions,
                               uint32_t version);
void HOST_API HostRefreshRegion(const SelectionRegion* region, uint32_t version);
// Lays the document out anew: `wholeDocument` 1 for all of it, `recordsChanged` 1 after the
// plug-in has created or changed records (the importer), 0 when it only read them.
void HOST_API HostLayoutUpdate(int16_t wholeDocument, int16_t recordsChanged, uint32_t version);
// Inserts `count` empty measures before measure `before`.
void HOST_API HostInsertMeasures(int16_t before, int16_t count, uint32_t version);

// --- progress ----------------------------------------------------------------------------
// `progressStyle` is 0, the plain bar.
HostProgress HOST_API HostProgressStart(int16_t progressStyle, int32_t totalSteps,
                                        uint32_t version);
// Advances by `steps` (1), at the staff and measure being worked on; `entry` is -1, no entry
// in particular. Returns 0 when the user cancelled.
int16_t HOST_API HostProgressStep(HostProgress handle, int16_t steps, int16_t staffId,
                                  int16_t measure, int16_t entry, uint32_t version);
void HOST_API HostProgressEnd(HostProgress handle, int16_t cancelled, uint32_t version);

// --- alerts and dialogs ------------------------------------------------------------------
// Shows the plug-in's string `stringId` (when not 0) followed by `extra` (when not null).
// With context, kind and id all 0 only `extra` is shown. A question returns HOST_ANSWER_YES
// or HOST_ANSWER_NO; a notice returns 1.
int16_t HOST_API HostAlert(HostContext context, int16_t kind, int16_t stringId, const char* extra,
                           uint32_t version);
// Runs dialog template `dialogId` of the plug-in modally; returns after end dialog.
int16_t HOST_API HostRunModalDialog(int16_t dialogId, HostDialogProc proc, HostContext context,
                                    int16_t flag, void* userData, uint32_t version);
void HOST_API HostEndDialog(HostDialog dialog, uint32_t version);
// Copies at most capacity - 1 characters and a NUL; returns the number copied.
int16_t HOST_API HostGetDialogItemText(HostDialog dialog, int16_t item, char* buffer,
                                       int16_t capacity, uint32_t version);
void HOST_API HostSetDialogItemText(HostDialog dialog, int16_t item, const char* text,
                                    uint32_t version);
// `numberFormat` is 0, the plain decimal number.
void HOST_API HostSetDialogItemNumber(HostDialog dialog, int16_t item, int16_t numberFormat,
                                      int32_t value, uint32_t version);
void HOST_API HostFocusDialogItem(HostDialog dialog, int16_t item, uint32_t version);

#ifdef __cplusplus
}
#endif
