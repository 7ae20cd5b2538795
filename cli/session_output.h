// What the user sees while a plug-in runs under `zorve`: alerts on standard error, a
// progress bar on standard error when it is a terminal and the run takes more than a moment
// (cli/progress_bar.h), and the statistics report as a table on standard output; and the
// files that keep the alerts and the report's numbers.
#pragma once
#include <functional>
#include <string>

#include "cli/alert_context.h"
#include "platform/session.h"
#include "host/plugin_module.h"

namespace zcli {

// Installs the printing hooks on the session. `module` is the running plug-in's (its
// report dialog's labels come from there); each alert is followed by what `facts` and the
// session tell about it (cli/alert_context.h). Nothing is printed when `quiet`.
void InstallSessionOutput(zhost::Session& session, ModuleHandle module, bool quiet,
                          const RunFacts& facts);

// Writes every alert, in order, as a JSON array of {"kind", "id", "text"}. False with a
// message when the file cannot be written.
bool WriteAlertsFile(const std::string& path, const zhost::Session& session, std::string* error);

// Writes the numbers of the last report shown as a JSON object from item id to value. When
// no report was shown nothing is written, and a file left at `path` by an earlier run is
// removed so that it is not taken for this run's report (only a regular file: a link or a
// folder there is left as it is).
bool WriteReportFile(const std::string& path, const zhost::Session& session, std::string* error);

}  // namespace zcli
