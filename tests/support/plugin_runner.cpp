/*
 * Loads a plug-in, plays a scripted user against it and copies what the session recorded into a
 * PluginRun. RunExport and RunImport choose the plug-in and the region pointers; Run then selects
 * the registry, loads, resets the session, sets the progress hook and invokes the command, in that
 * order.
 */
#include "tests/support/plugin_runner.h"

#include "platform/plugin_loader.h"
#include "platform/system.h"
#include "tests/support/test_support.h"

namespace testsupport {

namespace {

// The registry of this test process, removed with its folder when the process ends.
std::string ProcessRegistry() {
    // Static, so the folder is made on the first call and later calls give the same path.
    static TempDir folder;
    return folder.file("registry.json");
}

PluginRun Run(const char* fileName, zhost::Document& document, SelectionRegion* first,
              SelectionRegion* second, const UserScript& script) {
    PluginRun run;
    std::string registry = script.registry.empty() ? ProcessRegistry() : script.registry;
    zhost::UseRegistry(registry);

    zhost::Plugin plugin;
    // A failed load returns early, with `loaded` false and `result` still -1.
    if (!zhost::LoadPlugin(BinDir() + "/" + fileName, &plugin, &run.error)) return run;
    run.loaded = true;

    zhost::Session& session = zhost::CurrentSession();
    // Must precede setting the hook, since the reset clears hooks along with what an earlier run
    // recorded.
    session.resetSilent();
    if (script.atProgressStep) {
        std::function<void(long)> atStep = script.atProgressStep;
        session.onProgress = [atStep](long step, long) { atStep(step); };
    }
    run.result = zhost::RunPluginCommand(plugin, document, script, first, second);

    // Copied out because the next run resets the session.
    run.alerts = session.alerts;
    run.reports = session.reports;
    run.warnings = session.warnings;
    run.progressSteps = session.progressSteps;
    run.progressTotal = session.progressTotal;
    run.progressStarted = session.progressStarted;
    run.progressEnded = session.progressEnded;
    run.layoutUpdates = session.layoutUpdates;
    run.refreshes = session.refreshes;
    return run;
}

}  // namespace

UserScript UserScript::Typing(const std::string& text) {
    UserScript script;
    script.dialogs.push_back({zhost::DialogAction::Type, text});
    return script;
}

PluginRun RunExport(zhost::Document& document, const SelectionRegion* region,
                    const UserScript& script) {
    SelectionRegion whole = zhost::WholeDocumentRegion(document);
    if (region == nullptr) return Run("ExportZorveXml.fxt", document, nullptr, &whole, script);
    // A copy, because `region` is const and Run takes pointers to mutable regions.
    SelectionRegion first = *region;
    return Run("ExportZorveXml.fxt", document, &first, &whole, script);
}

PluginRun RunImport(zhost::Document& document, const UserScript& script) {
    SelectionRegion whole = zhost::WholeDocumentRegion(document);
    // A separate object, so a write through one pointer does not change the other region.
    SelectionRegion second = whole;
    return Run("ImportZorveXml.fxt", document, &whole, &second, script);
}

}  // namespace testsupport
