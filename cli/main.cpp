// zorve: plays the music-notation host for the two plug-ins. It loads a document file,
// loads a plug-in, calls its entry points as the host does, answers its dialogs from the
// options, shows its alerts, progress and report, and saves the document. Each command's file
// adds its subcommand and options (cli/command_line.h).
#include <stdio.h>

#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/commands.h"

namespace {

// The command named on the command line, when it is one of `app`'s; else null.
const CLI::App* NamedCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2) return nullptr;
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        if (command->get_name() == argv[1]) return command;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zorve: runs the ZORVE XML export and import plug-ins on a host document file"};
    app.name("zorve");
    // Options are --name only: a path that starts with "/" is a path on every system.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);
    app.set_version_flag("--version", "zorve " ZORVE_VERSION);
    zcli::CommonOptions common;
    const std::vector<zcli::Command> commands = {
        zcli::AddMenuCommand(app, common),   zcli::AddShowCommand(app),
        zcli::AddRenderCommand(app),         zcli::AddDiffCommand(app),
        zcli::AddKindsCommand(app),          zcli::AddExportCommand(app, common),
        zcli::AddImportCommand(app, common), zcli::AddFromMusicXmlCommand(app),
        zcli::AddToMusicXmlCommand(app),     zcli::AddConvertCommand(app, common),
    };
    // After the commands: a subcommand takes the footer its parent has when it is added.
    app.footer("Each command has --help.");

    // A bare `zorve` is a request for the usage.
    if (argc < 2) {
        fputs(app.help().c_str(), stdout);
        return 0;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        const CLI::App* command = NamedCommand(app, argc, argv);
        if (command == nullptr && argv[1][0] != '-')
            return zcli::Fail(
                2, std::string("unknown command ") + argv[1] + "; zorve --help lists the commands");
        std::string help = command ? "zorve " + command->get_name() + " --help" : "zorve --help";
        return zcli::Fail(2, std::string(e.what()) + "; " + help + " lists the options");
    }
    for (const zcli::Command& command : commands)
        if (command.line->parsed()) return command.run();
    return zcli::Fail(2, "no command given");
}
