#include "cli/plugin_run.h"

#include <filesystem>
#include <system_error>
#include <vector>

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

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string PluginPath(const CommonOptions& common, const char* fileName) {
    if (!common.plugins.empty()) return common.plugins + "/" + fileName;
    // Where the program really is (a link resolved): beside it in a build, under
    // ../lib/zorve in an installed tree wherever it was unpacked; then where it was
    // installed, for a copy of the program elsewhere.
    const std::string program = zhost::ProgramDirectory();
    std::vector<std::string> folders;
    if (!program.empty()) {
        folders.push_back(program);
        folders.push_back(program + "/../" ZORVE_INSTALL_PLUGINDIR);
    }
    std::string installed = ZORVE_INSTALLED_PLUGINDIRS;
    for (size_t start = 0; start < installed.size();) {
        size_t end = installed.find(':', start);
        if (end == std::string::npos) end = installed.size();
        if (end > start) folders.push_back(installed.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& folder : folders)
        if (IsFile(folder + "/" + fileName)) return folder + "/" + fileName;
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
