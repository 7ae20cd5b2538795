// The import command: the file dialog, the kind of file, the document reset, the report log
// and the walk over the score documents.
#pragma once
#include <cstdint>
#include "host/host_services.h"

void ShowImportDialog(HostContext context, int16_t menuIndex);
int16_t HOST_API ImportDialogProc(HostDialog dialog, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam, void* userData);
// Keeps the folder part of `path` (up to its last separator) as the run's import directory.
void DirectoryOf(const char* path);
