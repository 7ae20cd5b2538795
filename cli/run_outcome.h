// Whether a plug-in's run did its work, read from what the scripted user saw: the dialogs
// cancelled, the alerts that end a run, the questions declined, the progress cancelled and,
// for an import, whether any score document was read.
#pragma once
#include <string>

#include "platform/document.h"
#include "platform/session.h"

namespace zcli {

struct RunOutcome {
    bool done = true;
    std::string why;        // when not done: what ended the run, as the closing line says it
    bool declined = false;  // the exporter's "Overwrite ZDF File?" was answered no
};

RunOutcome ExportOutcome(const zhost::Session& session);
// `document` is the document after the run.
RunOutcome ImportOutcome(const zhost::Session& session, const zhost::Document& document);

}  // namespace zcli
