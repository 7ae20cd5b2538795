// Running a plug-in's menu command with the user played by a script, as the command line,
// the tests and the benchmark all do: the document becomes the current document for the
// run, the session takes the script, and the command is invoked with the two regions.
#pragma once
#include <vector>

#include "host/host_services.h"
#include "platform/document.h"
#include "platform/plugin_loader.h"
#include "platform/session.h"

namespace zhost {

// What the user does during the run.
struct UserScript {
    // Dialog actions in order (type a text and press OK, press OK, press Cancel); when they
    // run out, the user presses Cancel.
    std::vector<DialogAction> dialogs;
    int answer = HOST_ANSWER_YES;  // to every question
    long cancelAtStep = 0;         // cancel the progress display at this step; 0 never
};

// Runs the command on `document`. The session keeps its hooks and records (the caller resets
// it first as it needs); its script is replaced by `script`. Returns the entry point's result.
int16_t RunPluginCommand(const Plugin& plugin, Document& document, const UserScript& script,
                         SelectionRegion* first, SelectionRegion* second);

}  // namespace zhost
