/*
 * Tallies what the importer leaves out of the score being read and turns the tallies into error
 * lines at its end. The counts are file-level state, so they serve one score at a time: a start
 * call zeroes them and notes the staff, the counting calls add to them, and EndScore reports those
 * above 0 and clears them.
 */
#include "import/unbuilt_symbols.h"

#include "format/vocabulary.h"
#include "import/import_state.h"
#include "import/report_log.h"

namespace {

constexpr size_t kHorizontalTypeCount =
    sizeof zorve::kHorizontalTypes / sizeof zorve::kHorizontalTypes[0];

int16_t gStaffNumber = 0;
int32_t gHorizontals[kHorizontalTypeCount];  // by index in the vocabulary's list
int32_t gSmallFigures = 0;

}  // namespace

void StartUnbuiltCounts(int16_t staffNumber) {
    gStaffNumber = staffNumber;
    for (int32_t& count : gHorizontals) count = 0;
    gSmallFigures = 0;
}

void CountUnbuiltHorizontal(const char* type) {
    int kind = zorve::FindName(zorve::kHorizontalTypes, type);
    // A negative index means the type was not found and must not reach the array. The count stops
    // at INT32_MAX, since signed overflow is undefined.
    if (kind >= 0 && gHorizontals[kind] < INT32_MAX) gHorizontals[kind]++;
}

void CountSmallFigure(const xercesc::AttributeList& attributes) {
    if (!AttributeText(attributes, "SIZE").equals("SMALL")) return;
    if (AttributeText(attributes, "STATUS").equals("GRACED")) return;
    if (gSmallFigures < INT32_MAX) gSmallFigures++;
}

void EndScore(ScoreReader&) {
    for (size_t kind = 0; kind < kHorizontalTypeCount; ++kind)
        if (gHorizontals[kind] > 0)
            ReportLog("Error: %s horizontals not built in staff %d: %d \n",
                      zorve::kHorizontalTypes[kind], gStaffNumber, (int)gHorizontals[kind]);
    if (gSmallFigures > 0)
        ReportLog("Error: small (grace) figures built as plain figures in staff %d: %d \n",
                  gStaffNumber, (int)gSmallFigures);
    StartUnbuiltCounts(gStaffNumber);
}
