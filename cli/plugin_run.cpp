#include "cli/plugin_run.h"

#include "cli/session_output.h"

namespace zcli {

const char kExporterFile[] = "ExportZorveXml.fxt";
const char kImporterFile[] = "ImportZorveXml.fxt";

std::string PluginPath(const CommonOptions& common, const char* fileName) {
    std::string folder = common.plugins.empty() ? zhost::ProgramDirectory() : common.plugins;
    if (folder.empty()) folder = ".";
    return folder + "/" + fileName;
}

bool PreparePlugin(const CommonOptions& common, const char* fileName, zhost::Plugin* plugin,
                   std::string* error) {
    if (!common.registry.empty()) zhost::UseRegistry(common.registry);
    return zhost::LoadPlugin(PluginPath(common, fileName), plugin, error);
}

zhost::Session& PrepareSession(const CommonOptions& common, const zhost::Plugin& plugin,
                               const RunFacts& facts) {
    zhost::Session& session = zhost::CurrentSession();
    session.reset();
    InstallSessionOutput(session, plugin.module, common.quiet, facts);
    return session;
}

SelectionRegion WholeDocumentRegion(const zhost::Document& document) {
    return SelectionRegion{0, 1, 1, 0, 0, (int16_t)document.slots().size(),
                           (int16_t)document.measureCount(), REGION_POSITION_END};
}

int FinishRun(const CommonOptions& common, const zhost::Session& session) {
    std::string error;
    if (!common.alerts.empty() && !WriteAlertsFile(common.alerts, session, &error))
        return Fail(1, error);
    if (!common.report.empty() && !WriteReportFile(common.report, session, &error))
        return Fail(1, error);
    return 0;
}

}  // namespace zcli
