#include "tests/support/plugin_runner.h"

#include "platform/plugin_loader.h"
#include "platform/system.h"
#include "tests/support/test_support.h"

namespace testsupport {

namespace {

// The registry of this test process, removed with its folder when the process ends.
std::string ProcessRegistry() {
    static TempDir folder;
    return folder.file("registry.json");
}

PluginRun Run(const char* fileName, zhost::Document& document, SelectionRegion* first,
              SelectionRegion* second, const UserScript& script) {
    PluginRun run;
    std::string registry = script.registry.empty() ? ProcessRegistry() : script.registry;
    zhost::UseRegistry(registry);

    zhost::Plugin plugin;
    if (!zhost::LoadPlugin(BinDir() + "/" + fileName, &plugin, &run.error)) return run;
    run.loaded = true;

    zhost::Session& session = zhost::CurrentSession();
    session.resetSilent();
    session.dialogScript.assign(script.dialogs.begin(), script.dialogs.end());
    session.questionAnswer = script.answer;
    session.cancelAtStep = script.cancelAtStep;
    if (script.atProgressStep) {
        std::function<void(long)> atStep = script.atProgressStep;
        session.onProgress = [atStep](long step, long) { atStep(step); };
    }

    zhost::SetCurrentDocument(&document);
    run.result = zhost::InvokePlugin(plugin, first, second);
    zhost::SetCurrentDocument(nullptr);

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

SelectionRegion WholeRegion(const zhost::Document& document) {
    return SelectionRegion{0, 1, 1, 0, 0, (int16_t)document.slots().size(),
                           (int16_t)document.measureCount(), REGION_POSITION_END};
}

PluginRun RunExport(zhost::Document& document, const SelectionRegion* region,
                    const UserScript& script) {
    SelectionRegion whole = WholeRegion(document);
    if (region == nullptr) return Run("ExportZorveXml.fxt", document, nullptr, &whole, script);
    SelectionRegion first = *region;
    return Run("ExportZorveXml.fxt", document, &first, &whole, script);
}

PluginRun RunImport(zhost::Document& document, const UserScript& script) {
    SelectionRegion whole = WholeRegion(document);
    SelectionRegion second = whole;
    return Run("ImportZorveXml.fxt", document, &whole, &second, script);
}

}  // namespace testsupport
