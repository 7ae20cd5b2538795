// What the importer tells the user: lines in the run's report log, and alerts.
#include "import/report_log.h"

#include <cstdarg>
#include <cstdio>
#include "host/host_services.h"
#include "import/import_state.h"
#include "import/shown_text.h"

namespace {

constexpr int kNotImplementedSize = 200;  // 199 characters

}  // namespace

void ReportLog(const char* format, ...) {
    if (gImport.run.reportLog == nullptr) return;
    va_list args;
    va_start(args, format);
    vfprintf(gImport.run.reportLog, format, args);
    va_end(args);
}

void ShowAlertText(const char* text) { HostAlert(nullptr, 0, 0, text, HOST_INTERFACE_VERSION); }

void ReportNotImplemented(const char* element, const char* attribute, const char* value) {
    char text[kNotImplementedSize];
    int used = snprintf(text, sizeof text,
                        "not implemented\nelement: %s\nattribute: %s=", element ? element : "",
                        attribute ? attribute : "");
    // The value comes from the document: its control characters are shown, not obeyed.
    if (used >= 0 && (size_t)used < sizeof text) ShownText(value, text + used, sizeof text - used);
    ShowAlertText(text);
}
