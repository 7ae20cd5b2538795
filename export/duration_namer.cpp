// Host durations to duration names and dot counts. Only the exact values of each name with
// 0 to 3 dots are known; the log lines keep their irregular blanks on purpose, since
// existing logs are compared byte for byte.
#include "export/export_state.h"
#include "export/export_output.h"
#include "export/figure_parts.h"
#include "format/vocabulary.h"

namespace {

// One accepted duration: the host value to match, and what NameDuration returns, stores and logs
// for it.
struct DurationRow {
    int16_t units;
    // 1024 units make a quarter, so a 1/256 is 16 units and the 16384 of the last row still fits
    // int16_t.
    int nameIndex;  // into zorve::kDurationNames
    int dots;
    // Goes to LogText as literal text, not as a format, so each line must bring its own newline.
    const char* logLine;
};

// Each dot adds half of what was added before: a quarter is 1024, then 1024 + 512 = 1536, + 256 =
// 1792, + 128 = 1920. No value occurs twice, so the order of the rows does not affect the result.
constexpr DurationRow kDurations[] = {
    {16, zorve::kD1_256, 0, "Durate of 1/256\n"},
    {24, zorve::kD1_256, 1, "Durate of 1/256 plus 1 dot \n"},
    {28, zorve::kD1_256, 2, "Durate of 1/256 plus 2 dots \n"},
    {30, zorve::kD1_256, 3, "Durate of 1/256 plus 3 dots \n"},
    {32, zorve::kD1_128, 0, "Durate of 1/128 \n"},
    {48, zorve::kD1_128, 1, "Durate of 1/128 plus 1 dot \n"},
    {56, zorve::kD1_128, 2, "Durate of 1/128 plus 2 dots \n"},
    {60, zorve::kD1_128, 3, "Durate of 1/128 plus 3 dots \n"},
    {64, zorve::kD1_64, 0, "Durate of 1/64 \n"},
    {96, zorve::kD1_64, 1, "Durate of 1/64 plus 1 dot\n"},
    {112, zorve::kD1_64, 2, "Durate of 1/64 plus 2 dots\n"},
    {120, zorve::kD1_64, 3, "Durate of 1/64 plus 3 dots \n"},
    {128, zorve::kD1_32, 0, "Durate of 1/32 \n"},
    {192, zorve::kD1_32, 1, "Durate of 1/32 plus 1 dot\n"},
    {224, zorve::kD1_32, 2, "Durate of 1/32 plus 2 dots\n"},
    {240, zorve::kD1_32, 3, "Durate of 1/32 plus 3 dots \n"},
    {256, zorve::kD1_16, 0, "Durate of 1/16 \n"},
    {384, zorve::kD1_16, 1, "Durate of 1/16 plus 1 dot\n"},
    {448, zorve::kD1_16, 2, "Durate of 1/16 plus 2 dots\n"},
    {480, zorve::kD1_16, 3, "Durate of 1/16 plus 3 dots \n"},
    {512, zorve::kD1_8, 0, "Durate of 1/8 \n"},
    {768, zorve::kD1_8, 1, "Durate of 1/8 plus 1 dot\n"},
    {896, zorve::kD1_8, 2, "Durate of 1/8 plus 2 dots\n"},
    {960, zorve::kD1_8, 3, "Durate of 1/8 plus 3 dots \n"},
    {1024, zorve::kD1_4, 0, "Durate of 1/4 \n"},
    {1536, zorve::kD1_4, 1, "Durate of 1/4 plus 1 dot\n"},
    {1792, zorve::kD1_4, 2, "Durate of 1/4 plus 2 dots\n"},
    {1920, zorve::kD1_4, 3, "Durate of 1/4 plus 3 dots \n"},
    {2048, zorve::kD1_2, 0, "Durate of 1/2 \n"},
    {3072, zorve::kD1_2, 1, "Durate of 1/2 plus 1 dot\n"},
    {3584, zorve::kD1_2, 2, "Durate of 1/2 plus 2 dots\n"},
    {3840, zorve::kD1_2, 3, "Durate of 1/2 plus 3 dots \n"},
    {4096, zorve::kD1, 0, "Durate of 1 \n"},
    {6144, zorve::kD1, 1, "Durate of 1 plus 1 dot\n"},
    {7168, zorve::kD1, 2, "Durate of 1 plus 2 dots\n"},
    {7680, zorve::kD1, 3, "Durate of 1 plus 3 dots \n"},
    {8192, zorve::kD2, 0, "Durate of 2 \n"},
    {12288, zorve::kD2, 1, "Durate of 2 plus 1 dot\n"},
    {14336, zorve::kD2, 2, "Durate of 2 plus 2 dots\n"},
    {15360, zorve::kD2, 3, "Durate of 2 plus 3 dots \n"},
    {16384, zorve::kD4M, 0, "Durate of 4 Measure only for rests ?? \n"},
};

}  // namespace

// Looks the duration up by linear search and logs one line per call. The staff log must be open,
// since LogText without a file marks the log as failed, and `dots` must not be null because both
// paths write it.
const char* NameDuration(int16_t duration, int* dots) {
    for (const DurationRow& row : kDurations) {
        // Only equality counts, with no rounding: 1280, a quarter plus a sixteenth, matches no
        // row.
        if (row.units != duration) continue;
        LogText(row.logLine);
        *dots = row.dots;
        return zorve::kDurationNames[row.nameIndex];
    }
    // Zero, negative and unlisted values end here. The caller still gets a usable name, an
    // undotted eighth, so this log line is the only sign that the duration was not recognised.
    LogText("WARNING: figure with unknown durate \n");
    *dots = 0;
    return zorve::kDurationNames[zorve::kD1_8];
}
