// The statistics report at the end of an export: the totals of found and saved symbols,
// the percentage saved, and the report dialog that shows every counter.
#include "export/statistics_report.h"

#include <cmath>
#include "export/export_state.h"
#include "resources/export_resource_ids.h"

namespace {

// Which dialog item shows which counter. Rows 20 and 21 were added later and got items of
// their own after the totals.
struct ReportItem {
    int16_t firstItem;
    int16_t firstCounter;
    int16_t count;
};
constexpr ReportItem kReportItems[] = {
    {EXPORT_ITEM_REPORT_FOUND_FIRST, 0, 20},  // found, rows 0..19
    {EXPORT_ITEM_REPORT_FOUND_LATE, 20, 2},   // found, rows 20 and 21
    {EXPORT_ITEM_REPORT_SAVED + EXPORT_ITEM_REPORT_FOUND_FIRST, kStatRows,
     20},  // saved, rows 0..19
    {EXPORT_ITEM_REPORT_SAVED + EXPORT_ITEM_REPORT_FOUND_LATE, kStatRows + 20,
     2},                                        // saved, rows 20 and 21
    {EXPORT_ITEM_REPORT_TOTAL, kStatTotal, 3},  // total, saved, percentage
};

int32_t ClampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return (int32_t)value;
}

int16_t HOST_API ReportProc(HostDialog dialog, uint32_t message, uintptr_t wParam, intptr_t,
                            void* userData) {
    const ExportStatistics* stats = (const ExportStatistics*)userData;
    if (message == HOST_MSG_INITDIALOG) {
        for (const ReportItem& group : kReportItems)
            for (int i = 0; i < group.count; ++i)
                HostSetDialogItemNumber(dialog, (int16_t)(group.firstItem + i), 0,
                                        stats->counters[group.firstCounter + i],
                                        HOST_INTERFACE_VERSION);
        return 1;
    }
    if (message == HOST_MSG_COMMAND) {
        unsigned control = (unsigned)(wParam & 0xFFFF);
        if (control == HOST_CONTROL_OK || control == HOST_CONTROL_CANCEL) {
            HostEndDialog(dialog, HOST_INTERFACE_VERSION);
            return 1;
        }
    }
    return 0;
}

}  // namespace

void ComputeTotals(ExportStatistics* stats) {
    // A symbol that was saved was found: a row whose writers count found and saved in
    // different places (slurs are saved on every staff, smart shapes found on the first
    // only) never shows fewer found than saved.
    for (int r = 0; r < kStatRows; ++r)
        if (stats->counters[r] < stats->counters[kStatRows + r])
            stats->counters[r] = stats->counters[kStatRows + r];
    int64_t found = 0;
    int64_t saved = 0;
    for (int r = 0; r < kStatRows; ++r) {
        found += stats->counters[r];
        saved += stats->counters[kStatRows + r];
    }
    stats->counters[kStatTotal] = ClampToInt32(found);
    stats->counters[kStatSavedTotal] = ClampToInt32(saved);
    int32_t total = stats->counters[kStatTotal];
    // Nothing found means nothing was lost; the division would be by zero.
    if (total == 0) {
        stats->counters[kStatPercentage] = 100;
        return;
    }
    double lost = ((double)total - (double)stats->counters[kStatSavedTotal]) * 100.0 / total;
    stats->counters[kStatPercentage] = ClampToInt32(100 - (int64_t)std::trunc(lost));
}

void ShowStatisticsReport(HostContext context, ExportStatistics* stats) {
    HostRunModalDialog(EXPORT_DIALOG_REPORT, ReportProc, context, 0, stats, HOST_INTERFACE_VERSION);
}
