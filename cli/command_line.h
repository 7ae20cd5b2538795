// How each command joins the program's command line: its file adds the subcommand with its
// options and its footer to the program's, and returns what runs the command once the line
// is parsed. main adds them in the order `zorve --help` lists them.
#pragma once
#include <functional>

#include <CLI/CLI.hpp>

#include "cli/commands.h"

namespace zcli {

struct Command {
    CLI::App* line;            // the subcommand; parsed() when the line names it
    std::function<int()> run;  // runs it with the options the line gave; the exit status
};

Command AddMenuCommand(CLI::App& app, CommonOptions& common);
Command AddShowCommand(CLI::App& app);
Command AddRenderCommand(CLI::App& app);
Command AddDiffCommand(CLI::App& app);
Command AddKindsCommand(CLI::App& app);
Command AddExportCommand(CLI::App& app, CommonOptions& common);
Command AddImportCommand(CLI::App& app, CommonOptions& common);
Command AddFromMusicXmlCommand(CLI::App& app);
Command AddToMusicXmlCommand(CLI::App& app);
Command AddConvertCommand(CLI::App& app, CommonOptions& common);

// The options of the commands that run a plug-in; each command takes the ones it uses.
enum PluginOption {
    kRegistry = 1,
    kAlerts = 2,
    kReport = 4,
    kPlugins = 8,
    kQuiet = 16,
};
void AddPluginOptions(CLI::App& command, CommonOptions& common, int which);

}  // namespace zcli
