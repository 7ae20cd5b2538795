/*
 * Drives the export and import plug-ins in this process through one shared routine. Each run finds
 * its library in a process-wide cache, clears the current session, plays a one-dialog script that
 * types the path, and returns the session's alert and report counts. Since the session is shared
 * state, runs must follow one another and not overlap.
 */
#include "bench/plugin_session.h"

#include <map>

#include "host/selection_region.h"
#include "platform/plugin_loader.h"
#include "platform/scripted_run.h"
#include "platform/session.h"

namespace zbench {

namespace {

// Plug-ins stay loaded for the life of the process, as a host keeps them.
const zhost::Plugin* Loaded(const std::string& fileName, std::string* error) {
    // Elements of a std::map stay where they are when others are inserted, so a returned pointer
    // remains valid for the life of the process. A failed load is not stored, and the next call
    // tries again.
    static std::map<std::string, zhost::Plugin> plugins;
    auto found = plugins.find(fileName);
    if (found != plugins.end()) return &found->second;
    zhost::Plugin plugin;
    if (!zhost::LoadPlugin(zhost::ProgramDirectory() + "/" + fileName, &plugin, error))
        return nullptr;
    return &plugins.emplace(fileName, plugin).first->second;
}

PluginOutcome Run(const char* fileName, zhost::Document& document, const std::string& typed,
                  bool regionFirst) {
    PluginOutcome outcome;
    const zhost::Plugin* plugin = Loaded(fileName, &outcome.error);
    if (plugin == nullptr) return outcome;

    zhost::Session& session = zhost::CurrentSession();
    session.resetSilent();
    zhost::UserScript script;
    script.dialogs.push_back({zhost::DialogAction::Type, typed});

    SelectionRegion whole = zhost::WholeDocumentRegion(document);
    SelectionRegion second = whole;
    // The import gets the whole document as its first region and the export gets null there; both
    // get a separate copy as the second.
    zhost::RunPluginCommand(*plugin, document, script, regionFirst ? &whole : nullptr, &second);
    outcome.ran = true;
    // The counts are copied before the reset below, which readies the session for the next run.
    outcome.alerts = session.alerts.size();
    outcome.reports = session.reports.size();
    session.reset();
    return outcome;
}

}  // namespace

bool LoadPlugins(std::string* error) {
    // A failure on the export side stops here, so `error` then concerns that library and the
    // import library is not tried.
    return Loaded("ExportZorveXml.fxt", error) != nullptr &&
           Loaded("ImportZorveXml.fxt", error) != nullptr;
}

PluginOutcome RunExport(zhost::Document& document, const std::string& packagePath) {
    return Run("ExportZorveXml.fxt", document, packagePath, false);
}

PluginOutcome RunImport(zhost::Document& document, const std::string& path) {
    return Run("ImportZorveXml.fxt", document, path, true);
}

}  // namespace zbench
