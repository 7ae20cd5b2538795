// The builders of the score-level and measure-level elements: each creates or changes host
// records at once, through the record services.
#pragma once
#include <cstdint>

// The size of the text block the importer makes for an instrument name, and the format
// commands the name starts with.
constexpr int kTextBlockSize = 100;
constexpr char kInstrumentFontPrefix[] = "^font(Times New Roman,8192)^size(12)^efx(plain)";

// The current staff: the staff in the last slot of the document region.
int16_t CurrentStaffId();

bool CreateStaff(int16_t staffNumber, int lines);
void SetInstrumentName(const char* name);
void CreateMeasure(int16_t m);
void SetBarline(int kind, uint16_t flags, int16_t m);
void CreateBackwardRepeat(int16_t startMeasure, int16_t endMeasure);
void SetClef(int32_t clef, int16_t m);
void SetKeySignature(int32_t keyCode, int16_t m);
void SetTimeSignature(int beats, int beatUnit, int displayBeats, int displayUnit, int16_t m);
