// The export driver: the menu command's run, and the text helper it shares.
#pragma once
#include <cstdint>
#include "export/export_state.h"

int16_t ExportScore(HostContext context, SelectionRegion* first, SelectionRegion* second);

// Removes leading host format commands: the text after the count-th ")" becomes the text.
void StripFormatCommands(int count, char* text);
