// The builders of the score-level and measure-level elements: each creates or changes host
// records at once, through the record services.
#pragma once
#include <cstdint>

// Staff record fields and flags.
#define STAFF_RECORD_SIZE 66
#define STAFF_OFF_TOP_OFFSET 0      // -48 on a one-line staff
#define STAFF_OFF_WORD6 6           // 7 on a one-line staff
#define STAFF_OFF_FLAGS 10
#define STAFF_OFF_TOP_LINES 14      // 1 on a one-line staff
#define STAFF_OFF_BOTTOM_LINES 16   // 4 on a one-line staff
#define STAFF_OFF_WORD18 18         // 48 on a one-line staff
#define STAFF_OFF_NAME_TEXT 30      // text number of the full name
#define STAFF_OFF_NUMBER 36         // the score element's ID
#define STAFF_FLAG_IMPORTED 0x0100u
#define STAFF_FLAGS_ONE_LINE 0x2020u

#define TEXT_BLOCK_SIZE 100
#define TEXT_SPEC_SIZE 48
#define TEXT_SPEC_OFF_NUMBER 0
#define INSTRUMENT_FONT_PREFIX "^font(Times New Roman,8192)^size(12)^efx(plain)"

// Measure record fields.
#define MEASURE_RECORD_SIZE 24
#define MEASURE_OFF_KEY 2
#define MEASURE_OFF_BEATS 4
#define MEASURE_OFF_BEAT_DURATION 6
#define MEASURE_OFF_FLAGS 10
#define MEASURE_FLAG_REPEAT_START 0x0008u
#define MEASURE_FLAG_REPEAT_END 0x0004u

#define STAFF_MEASURE_RECORD_SIZE 12
#define STAFF_MEASURE_OFF_CLEF 0

// The backward-repeat record of the measure that ends a repeat, and the repeat detail record
// the host keeps for it: fixed values the host expects of an imported repeat.
#define BACKWARD_REPEAT_SIZE 24
#define BACKWARD_REPEAT_OFF_WORD2 2     // 2
#define BACKWARD_REPEAT_OFF_START 4     // measure where the repeat starts
#define BACKWARD_REPEAT_OFF_FLAGS 10
#define BACKWARD_REPEAT_FLAGS 0x0840u
#define REPEAT_DETAIL_SIZE 28
#define REPEAT_DETAIL_OFF_WORD2 2       // 0
#define REPEAT_DETAIL_OFF_FLAGS 10
#define REPEAT_DETAIL_FLAGS 0x3400u
#define REPEAT_DETAIL_OFF_WORD24 24     // 1
#define REPEAT_DETAIL_OFF_WORD26 26     // 1

// Barline kinds (bits 4 to 7 of the measure flags).
enum BarlineKind { kBarKindInvisible = 0, kBarKindNormal = 1, kBarKindDouble = 2,
                   kBarKindDashed = 3, kBarKindThick = 4, kBarKindFinal = 5 };

bool CreateStaff(int16_t staffNumber, int lines);
void SetInstrumentName(const char* name);
void CreateMeasure(int16_t m);
void SetBarline(int kind, uint16_t flags, int16_t m);
void CreateBackwardRepeat(int16_t startMeasure, int16_t endMeasure);
void SetClef(int32_t clef, int16_t m);
void SetKeySignature(int32_t keyCode, int16_t m);
void SetTimeSignature(int beats, int beatUnit, int displayBeats, int displayUnit, int16_t m);
