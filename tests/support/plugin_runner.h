// Runs a plug-in in the test process, the way the host runs it: the .fxt built beside the
// tests is loaded (platform/plugin_loader.h), the given document becomes the host's current
// document, the session plays the user from a script, and the menu command is invoked.
// What the user saw (alerts, reports, progress) comes back in the result.
//
//   zhost::Document doc = ...;
//   testsupport::TempDir out;
//   auto run = testsupport::RunExport(doc, nullptr, testsupport::UserScript::Typing(out.file("song")));
//   EXPECT_TRUE(run.loaded) << run.error;
//   EXPECT_EQ(run.reports.size(), 1u);
//
// The registry: unless the script names a registry file, every run of one test process
// shares a registry file in a temporary folder of that process, so tests never see each
// other's (or the user's) last export directory, while consecutive runs in one test do.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "platform/document.h"
#include "platform/scripted_run.h"
#include "platform/session.h"
#include "tests/support/expectations.h"

namespace testsupport {

// What the user does during the run, and the registry the run sees.
struct UserScript : zhost::UserScript {
    std::string registry;  // registry file for the run; empty: the process's own
    // Called at each progress step with its number, before the step is answered: a test
    // holds the run there or ends the process in the middle of it.
    std::function<void(long step)> atProgressStep;

    // Types `text` into the first dialog and presses OK.
    static UserScript Typing(const std::string& text);
};

struct PluginRun {
    bool loaded = false;  // false: the plug-in could not be loaded; `error` says why
    std::string error;
    int16_t result = -1;  // the invoke entry point's result
    std::vector<zhost::AlertShown> alerts;
    std::vector<zhost::ReportShown> reports;
    std::vector<std::string> warnings;  // the host's own
    long progressSteps = 0;
    long progressTotal = 0;
    int progressStarted = 0;
    int progressEnded = 0;
    int layoutUpdates = 0;
    int refreshes = 0;
};

// Runs the exporter's command on `document`. `region` is passed as the first region pointer;
// when it is null, the first pointer is null and the second is the whole document.
PluginRun RunExport(zhost::Document& document, const SelectionRegion* region,
                    const UserScript& script);

// The ids of the alerts the run showed, in order.
inline std::vector<int> AlertIds(const PluginRun& run) { return AlertIds(run.alerts); }

// Runs the importer's command on `document`, which it changes in place.
PluginRun RunImport(zhost::Document& document, const UserScript& script);

}  // namespace testsupport
