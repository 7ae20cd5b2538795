// The pieces of the figure writer (figure_writer.cpp): duration names, noteheads and
// accidentals. Each writes its own staff log lines as it decides.
#pragma once
#include <cstdint>

// The duration name of an entry's duration (exact match, dots included) and its dot count
// 0..3; an unknown duration gives "D1_8" without dots and a warning line.
const char* NameDuration(int16_t duration, int* dots);

// The notehead text for the notes of `entry` ("" when it has none). Reads the entry's
// notehead record when the entry says it has one.
const char* NoteheadText(const uint8_t* entry);

// The accidental elements of one note at `height`, judged against the key and the
// accidental memory of the layer.
void WriteAccidentals(int32_t height, const uint8_t* note);

void ClearAccidentalMemory();
