#include "bench/plugin_session.h"

#include <map>

#include "host/selection_region.h"
#include "platform/plugin_loader.h"
#include "platform/session.h"

namespace zbench {

namespace {

// Plug-ins stay loaded for the life of the process, as a host keeps them.
const zhost::Plugin* Loaded(const std::string& fileName, std::string* error) {
    static std::map<std::string, zhost::Plugin> plugins;
    auto found = plugins.find(fileName);
    if (found != plugins.end()) return &found->second;
    zhost::Plugin plugin;
    if (!zhost::LoadPlugin(zhost::ProgramDirectory() + "/" + fileName, &plugin, error)) return nullptr;
    return &plugins.emplace(fileName, plugin).first->second;
}

SelectionRegion WholeRegion(const zhost::Document& document) {
    return SelectionRegion{0, 1, 1, 0, 0, (int16_t)document.slots().size(),
                           (int16_t)document.measureCount(), REGION_POSITION_END};
}

PluginOutcome Run(const char* fileName, zhost::Document& document, const std::string& typed,
                  bool regionFirst) {
    PluginOutcome outcome;
    const zhost::Plugin* plugin = Loaded(fileName, &outcome.error);
    if (plugin == nullptr) return outcome;

    zhost::Session& session = zhost::CurrentSession();
    session.resetSilent();
    session.dialogScript.push_back({zhost::DialogAction::Type, typed});
    session.questionAnswer = 1;

    SelectionRegion whole = WholeRegion(document);
    SelectionRegion second = whole;
    zhost::SetCurrentDocument(&document);
    zhost::InvokePlugin(*plugin, regionFirst ? &whole : nullptr, &second);
    zhost::SetCurrentDocument(nullptr);
    outcome.ran = true;
    outcome.alerts = session.alerts.size();
    outcome.reports = session.reports.size();
    session.reset();
    return outcome;
}

}  // namespace

bool LoadPlugins(std::string* error) {
    return Loaded("ExportZorveXml.fxt", error) != nullptr && Loaded("ImportZorveXml.fxt", error) != nullptr;
}

PluginOutcome RunExport(zhost::Document& document, const std::string& packagePath) {
    return Run("ExportZorveXml.fxt", document, packagePath, false);
}

PluginOutcome RunImport(zhost::Document& document, const std::string& path) {
    return Run("ImportZorveXml.fxt", document, path, true);
}

}  // namespace zbench
