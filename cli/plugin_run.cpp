#include "cli/plugin_run.h"

#include <vector>

#include "cli/program_folders.h"
#include "cli/session_output.h"

namespace zcli {

const char kExporterFile[] = "ExportZorveXml.fxt";
const char kImporterFile[] = "ImportZorveXml.fxt";

namespace {

#ifndef ZORVE_INSTALL_PLUGINDIR
#define ZORVE_INSTALL_PLUGINDIR "lib/zorve"
#endif
#ifndef ZORVE_INSTALLED_PLUGINDIRS
#define ZORVE_INSTALLED_PLUGINDIRS ""
#endif

}  // namespace

std::string PluginPath(const CommonOptions& common, const char* fileName) {
    if (!common.plugins.empty()) return common.plugins + "/" + fileName;
    // Beside the program in a build, under ../lib/zorve in an installed tree wherever it was
    // unpacked; then where it was installed, for a copy of the program elsewhere.
    const std::vector<std::string> folders =
        CarriedFileFolders("../" ZORVE_INSTALL_PLUGINDIR, ZORVE_INSTALLED_PLUGINDIRS);
    std::string folder = FolderHolding(folders, fileName);
    if (!folder.empty()) return folder + "/" + fileName;
    // None holds it: the message names the first place looked at.
    return (folders.empty() ? std::string(".") : folders.front()) + "/" + fileName;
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

int FinishRun(const CommonOptions& common, const zhost::Session& session) {
    std::string error;
    if (!common.alerts.empty() && !WriteAlertsFile(common.alerts, session, &error))
        return Fail(1, error);
    if (!common.report.empty() && !WriteReportFile(common.report, session, &error))
        return Fail(1, error);
    return 0;
}

}  // namespace zcli
