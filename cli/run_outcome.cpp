#include "cli/run_outcome.h"

#include "host/host_services.h"
#include "resources/export_resource_ids.h"
#include "resources/import_resource_ids.h"

namespace zcli {

namespace {

// The exporter's alerts after which it ends its run, and what is left on disk then: the
// package is written beside the previous one and replaces it only at the end.
struct EndingAlert {
    int id;
    const char* why;
};
const EndingAlert kExportEndingAlerts[] = {
    {EXPORT_ALERT_PATH, "the package folder was not made; nothing was written"},
    {EXPORT_ALERT_MAIN_SCORE_FILE, "the main score could not be written; nothing was put in place"},
    {EXPORT_ALERT_HEADER_FILE,
     "the header document could not be written; nothing was put in place"},
    {EXPORT_ALERT_PART_SCORE_FILE, "a part score could not be written; nothing was put in place"},
    {EXPORT_ALERT_LOG_FILE, "a staff log could not be written; nothing was put in place"},
    {EXPORT_ALERT_PACKAGE_PLACE,
     "the new package could not replace the previous one, which is kept"},
};

}  // namespace

RunOutcome ExportOutcome(const zhost::Session& session) {
    if (session.dialogCancelled)
        return {false, "the directory dialog was cancelled; nothing was written"};
    for (const zhost::AlertShown& alert : session.alerts) {
        if (alert.kind == HOST_ALERT_QUESTION && alert.id == EXPORT_QUESTION_OVERWRITE &&
            alert.answer == HOST_ANSWER_NO)
            return {false, "\"Overwrite ZDF File?\" was answered no", true};
        if (alert.kind != HOST_ALERT_NOTICE) continue;
        for (const EndingAlert& ending : kExportEndingAlerts)
            if (ending.id == alert.id) return {false, ending.why};
    }
    if (session.progressCancelled)
        return {false, "cancelled in the progress display at step " +
                           std::to_string(session.cancelAtStep) +
                           "; the package holds the measures written before"};
    return {};
}

RunOutcome ImportOutcome(const zhost::Session& session, const zhost::Document& document) {
    // The importer opens a progress display for each score document it reads, and the score
    // element of each makes a staff in the emptied document.
    if (session.progressStarted == 0 || document.slots().empty()) {
        if (session.dialogCancelled) return {false, "the import dialog was cancelled"};
        return {false, "no score document was read"};
    }
    return {};
}

}  // namespace zcli
