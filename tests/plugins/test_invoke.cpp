// Invoke of menu index 0 runs each plug-in's command through the host, with the host context
// leading the host's alert service to the plug-in's own string table.
#include <gtest/gtest.h>

#include "tests/support/plugin_runner.h"

namespace {

zhost::DialogAction Cancel() { return {zhost::DialogAction::Cancel, ""}; }

TEST(Invoke, ExporterRunsItsDirectoryDialogAndAlertsFromItsStringTable) {
    zhost::Document document;
    testsupport::UserScript script;
    script.dialogs = {Cancel()};
    testsupport::PluginRun run = testsupport::RunExport(document, nullptr, script);
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.alerts.size(), 1u);
    EXPECT_EQ(run.alerts[0].kind, HOST_ALERT_NOTICE);
    EXPECT_EQ(run.alerts[0].id, 4);
    EXPECT_EQ(run.alerts[0].text, "Path non correct!");
    EXPECT_TRUE(run.reports.empty());
}

TEST(Invoke, ImporterRunsItsFileDialog) {
    zhost::Document document;
    testsupport::PluginRun run =
        testsupport::RunImport(document, testsupport::UserScript::Typing("no/such/file.zdf"));
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_EQ(run.result, 0);
    // The path cannot be opened: the importer says so, the script then cancels.
    ASSERT_EQ(run.alerts.size(), 1u);
    EXPECT_EQ(run.alerts[0].text, "File not found.Please retype! ");
    EXPECT_EQ(document.measureCount(), 0);
    EXPECT_EQ(document.recordCount(), 0u);
}

}  // namespace
