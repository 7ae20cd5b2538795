// The mapping table: reading it, and writing attachments and chords from its templates.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void ReadMappingTable(HostContext context, const char* directoryPrefix);

// restFlag 1 = rest; restFlag and contextFlag both -1 = anchorage; else note or chord.
int16_t AttachFromTable(HostContext context, int table, int32_t number, bool up, int restFlag,
                        int contextFlag);

void LookUpChord(HostContext context, ExportStatistics* stats, const char* chordName, bool up);
