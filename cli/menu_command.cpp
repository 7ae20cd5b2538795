// `zorve menu`: loads both plug-ins as the host does and prints the menu texts each offers.
#include <stdio.h>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/plugin_run.h"

namespace zcli {

// Each pass loads one plug-in into a Plugin of its own, which ends with the pass. The first load
// that fails ends the command with status 2, so the exporter's entry may already be printed when
// the importer fails.
int RunMenu(const CommonOptions& common) {
    const char* const files[] = {kExporterFile, kImporterFile};
    for (const char* file : files) {
        zhost::Plugin plugin;
        std::string error;
        if (!PreparePlugin(common, file, &plugin, &error)) return Fail(2, error);
        printf("%s\n", file);
        printf("  command:     %s\n", plugin.menu.command.c_str());
        printf("  description: %s\n", plugin.menu.description.c_str());
        printf("  name:        %s\n", plugin.menu.name.c_str());
    }
    return 0;
}

Command AddMenuCommand(CLI::App& app, CommonOptions& common) {
    CLI::App* line = app.add_subcommand("menu", "print the menu entries of both plug-ins");
    AddPluginOptions(*line, common, kPlugins);
    // Holds common by reference, since its options are parsed only after this function returns.
    return {line, [&common] { return RunMenu(common); }};
}

}  // namespace zcli
