// Runs the two plug-ins in this process on the stand-in host, as the host runs them: the
// libraries built beside this program are loaded once, the document becomes the host's
// current document, and the user is played by a script (the path typed into the first
// dialog, yes to every question, nothing printed).
#pragma once
#include <string>

#include "platform/document.h"

namespace zbench {

struct PluginOutcome {
    bool ran = false;    // the plug-in was loaded and invoked
    std::string error;   // why not
    size_t alerts = 0;   // alerts the plug-in raised
    size_t reports = 0;  // statistics reports shown
};

// Loads both plug-ins now, so that no later measurement includes loading them.
bool LoadPlugins(std::string* error);
// Exports the whole document to the package `packagePath` (a path without ".zdf").
PluginOutcome RunExport(zhost::Document& document, const std::string& packagePath);
// Imports the file `path` (a header document or a score document) into `document`.
PluginOutcome RunImport(zhost::Document& document, const std::string& path);

}  // namespace zbench
