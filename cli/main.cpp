// zorve: plays the music-notation host for the two plug-ins. It loads a document file,
// loads a plug-in, calls its entry points as the host does, answers its dialogs from the
// options, shows its alerts, progress and report, and saves the document.
#include <stdio.h>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/diff_command.h"

namespace {

// The options of the commands that run a plug-in; each command takes the ones it uses.
enum PluginOption {
    kRegistry = 1,
    kAlerts = 2,
    kReport = 4,
    kPlugins = 8,
    kQuiet = 16,
};

void AddPluginOptions(CLI::App& app, zcli::CommonOptions& common, int which) {
    if (which & kRegistry)
        app.add_option("--registry", common.registry,
                       "the registry file of this run, where the last package folder is kept "
                       "(default: ~/.config/zorve/registry.json)")
            ->type_name("FILE");
    if (which & kAlerts)
        app.add_option("--alerts", common.alerts, "write every alert as a JSON array to FILE")
            ->type_name("FILE");
    if (which & kReport)
        app.add_option("--report", common.report,
                       "write the statistics report's numbers as a JSON object to FILE")
            ->type_name("FILE");
    if (which & kPlugins)
        app.add_option("--plugins", common.plugins,
                       "the folder of the plug-ins (default: where zorve is installed)")
            ->type_name("DIR");
    if (which & kQuiet)
        app.add_flag("--quiet", common.quiet, "print no alerts, progress or report");
}

// The command named on the command line, when it is one of `app`'s; else null.
const CLI::App* NamedCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2) return nullptr;
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        if (command->get_name() == argv[1]) return command;
    return nullptr;
}

// The exit statuses of the commands that run a plug-in.
const char kExportStatuses[] =
    "Exit status:\n"
    "  0  the package was written\n"
    "  1  --alerts or --report could not be written\n"
    "  2  unusable options, a refused document file, or a plug-in that cannot be loaded\n"
    "  3  the exporter ended its run without writing the package: an alert that ends the\n"
    "     run, \"Overwrite ZDF File?\" answered no, --cancel-dialog, --cancel-after;\n"
    "     3 wins over 1";
const char kImportStatuses[] =
    "Exit status:\n"
    "  0  the package was imported and saved (also when some of its part scores were\n"
    "     skipped with an alert)\n"
    "  1  --save or --alerts could not be written\n"
    "  2  unusable options, a refused document file, or a plug-in that cannot be loaded\n"
    "  3  nothing was imported: no path given could be read, or it held no score;\n"
    "     OUT.json is then left as it was; 3 wins over 1";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zorve: runs the ZORVE XML export and import plug-ins on a host document file"};
    app.name("zorve");
    // Options are --name only: a path that starts with "/" is a path on every system.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);
    app.set_version_flag("--version", "zorve " ZORVE_VERSION);
    zcli::CommonOptions common;

    CLI::App* menu = app.add_subcommand("menu", "print the menu entries of both plug-ins");

    std::string showPath;
    CLI::App* show = app.add_subcommand("show", "print a readable summary of a document file");
    show->add_option("DOC.json", showPath, "the document file")->required();

    zcli::RenderOptions renderOptions;
    CLI::App* render = app.add_subcommand(
        "render", "engrave a document file as pages of music in SVG, HTML, PNG or PDF");
    render->add_option("DOC.json", renderOptions.document, "the document file")->required();
    render
        ->add_option("--svg", renderOptions.svg,
                     "write page 1 as an SVG drawing to OUT.svg, page 2 to OUT-2.svg, ...")
        ->type_name("OUT.svg");
    render
        ->add_option("--html", renderOptions.html,
                     "write one web page that shows every page to OUT.html")
        ->type_name("OUT.html");
    render
        ->add_option("--png", renderOptions.png,
                     "write page 1 as a PNG image to OUT.png, page 2 to OUT-2.png, ...")
        ->type_name("OUT.png");
    render->add_option("--pdf", renderOptions.pdf, "write every page into one PDF document OUT.pdf")
        ->type_name("OUT.pdf");
    render->add_option("--page", renderOptions.page, "the paper size: a4 or letter (default a4)")
        ->type_name("SIZE");
    render
        ->add_option("--dpi", renderOptions.dpi,
                     "the PNG's resolution in dots per inch (default 150)")
        ->type_name("N")
        ->check(CLI::Range(30.0, 1200.0));
    render
        ->add_option("--table", renderOptions.table,
                     "the mapping table that names the articulations and dynamics "
                     "(default: ExportZORVEXML.tab beside DOC.json)")
        ->type_name("FILE");
    render
        ->add_option("--time-limit", renderOptions.seconds,
                     "stop the engraver after this many seconds (default 60)")
        ->type_name("S")
        ->check(CLI::Range(1, 3600));

    std::string diffA, diffB;
    bool diffCarried = false;
    CLI::App* diff = app.add_subcommand(
        "diff",
        "what differs between two document files, marked as carried by the ZORVE XML "
        "package or not");
    diff->add_option("A.json", diffA, "the first document file")->required();
    diff->add_option("B.json", diffB, "the second document file")->required();
    diff->add_flag("--carried", diffCarried,
                   "compare only what the package carries (what an export and a complete "
                   "import bring back)");

    CLI::App* kinds = app.add_subcommand(
        "kinds", "print the reference of the document file's record kinds and fields");

    zcli::ExportOptions exportOptions;
    CLI::App* exportCommand =
        app.add_subcommand("export", "export (a region of) a document as a ZORVE XML package");
    exportCommand->add_option("DOC.json", exportOptions.document, "the document file")->required();
    CLI::Option* to = exportCommand->add_option(
        "--to", exportOptions.to,
        "the package to write: PATH.zdf/ when PATH has no extension (default: the last "
        "package, from the registry)");
    to->type_name("PATH");
    exportCommand
        ->add_option("--staves", exportOptions.staves,
                     "staff slot A, or slots A to B (default: all)")
        ->type_name("A[-B]");
    exportCommand
        ->add_option("--measures", exportOptions.measures,
                     "measure A, or measures A to B (default: all)")
        ->type_name("A[-B]");
    exportCommand
        ->add_option("--positions", exportOptions.positions,
                     "start position in the first measure, end position in the last one "
                     "(1024 per quarter; default: whole measures)")
        ->type_name("START-END");
    CLI::Option* answer =
        exportCommand->add_option("--answer", exportOptions.answer,
                                  "the answer to \"Overwrite ZDF File?\" when the package exists "
                                  "(default: yes for the package --to names, no for the last "
                                  "package, from the registry)");
    answer->check(CLI::IsMember({"yes", "no"}));
    exportCommand
        ->add_flag("--cancel-dialog", exportOptions.cancelDialog,
                   "press Cancel where the package path is asked for")
        ->excludes(to);
    exportCommand
        ->add_option("--cancel-after", exportOptions.cancelAfter,
                     "cancel at the N-th step of the progress display (one per staff "
                     "and measure)")
        ->type_name("N")
        ->check(CLI::Range(1L, 2147483647L));

    zcli::ImportOptions importOptions;
    CLI::App* importCommand =
        app.add_subcommand("import", "import a ZORVE XML package or score document");
    importCommand
        ->add_option("PATH", importOptions.path,
                     "the package to import: its header document (PACKAGE.zdf/PACKAGE.zdf) or "
                     "its folder (PACKAGE.zdf), or one score document (.szf)")
        ->required();
    importCommand
        ->add_option("--save", importOptions.save,
                     "where the imported document is written (not written when nothing "
                     "was imported)")
        ->type_name("OUT.json")
        ->required();
    importCommand
        ->add_option("--doc", importOptions.startDocument,
                     "the document open before the import (default: a new document)")
        ->type_name("START.json");
    importCommand
        ->add_option("--retype", importOptions.retype,
                     "another path to try when PATH cannot be read (repeatable, tried in turn)")
        ->type_name("PATH")
        ->allow_extra_args(false);
    importCommand->add_flag("--raw", importOptions.raw, "save every record and entry in raw form");
    importCommand->add_flag(
        "--complete", importOptions.complete,
        "after the import, restore the package's ties, tuplets, slurs and grace "
        "notes, which the importer does not build");

    zcli::FromMusicXmlOptions fromOptions;
    CLI::App* fromMusicXml = app.add_subcommand(
        "from-musicxml", "read a MusicXML score (.musicxml, .xml, .mxl) into a document file");
    fromMusicXml->add_option("IN", fromOptions.input, "the MusicXML score")->required();
    fromMusicXml
        ->add_option("--save", fromOptions.save,
                     "the document file to write (the mapping table goes beside it)")
        ->type_name("DOC.json")
        ->required();
    fromMusicXml
        ->add_option("--lost", fromOptions.lost, "write what could not be carried as JSON to FILE")
        ->type_name("FILE");
    fromMusicXml->add_flag("--raw", fromOptions.raw, "save every record and entry in raw form");
    fromMusicXml->add_flag("--quiet", fromOptions.quiet, "do not list what could not be carried");

    zcli::ToMusicXmlOptions toOptions;
    CLI::App* toMusicXml = app.add_subcommand(
        "to-musicxml", "write a document file as MusicXML 3.1 (.musicxml or .mxl)");
    toMusicXml->add_option("DOC.json", toOptions.document, "the document file")->required();
    toMusicXml->add_option("--out", toOptions.out, "the MusicXML file to write; .mxl is compressed")
        ->type_name("OUT.musicxml")
        ->required();

    zcli::ConvertOptions convertOptions;
    CLI::App* convert = app.add_subcommand(
        "convert", "MusicXML scores to packages, packages to MusicXML, each by its suffix");
    convert
        ->add_option("IN", convertOptions.inputs,
                     "scores (.musicxml, .xml, .mxl), packages (.zdf file or folder, .szf), or "
                     "folders of them")
        ->required();
    convert->add_option("--to", convertOptions.to, "where each input gets a folder of its own")
        ->type_name("DIR")
        ->required();
    convert
        ->add_option("--jobs", convertOptions.jobs,
                     "inputs converted at once (default: one per core)")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    convert->footer(
        "Exit status: 0 every input was converted, otherwise the worst status of a failed one "
        "(each has its convert.log)");

    AddPluginOptions(*menu, common, kPlugins);
    AddPluginOptions(*convert, common, kPlugins | kQuiet);
    AddPluginOptions(*exportCommand, common, kRegistry | kAlerts | kReport | kPlugins | kQuiet);
    AddPluginOptions(*importCommand, common, kAlerts | kPlugins | kQuiet);
    exportCommand->footer(kExportStatuses);
    importCommand->footer(kImportStatuses);
    fromMusicXml->footer(
        "Exit status: 0 the document was written (what could not be carried is listed), "
        "1 an output cannot be written, 2 the score is refused and nothing is written");
    toMusicXml->footer(
        "Exit status: 0 written, 1 the file cannot be written, 2 the document is refused");
    render->footer(
        "Engraved by Verovio, run under Node.js (scripts/setup.sh installs both).\n"
        "Exit status: 0 written, 1 an output cannot be written or the engraver failed or was "
        "stopped, 2 unusable options, a refused document, or Node.js or Verovio missing");
    app.footer("Each command has --help.");
    diff->footer(
        "Exit status: 0 the documents are the same, 1 they differ, 2 a document "
        "cannot be read");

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
    exportOptions.toGiven = to->count() > 0;
    exportOptions.answerGiven = answer->count() > 0;

    if (menu->parsed()) return zcli::RunMenu(common);
    if (show->parsed()) return zcli::RunShow(showPath);
    if (kinds->parsed()) return zcli::RunKinds();
    if (render->parsed()) return zcli::RunRender(renderOptions);
    if (diff->parsed()) return zcli::RunDiff(diffA, diffB, diffCarried);
    if (exportCommand->parsed()) return zcli::RunExport(exportOptions, common);
    if (importCommand->parsed()) return zcli::RunImport(importOptions, common);
    if (fromMusicXml->parsed()) return zcli::RunFromMusicXml(fromOptions);
    if (convert->parsed()) return zcli::RunConvert(convertOptions, common);
    if (toMusicXml->parsed()) return zcli::RunToMusicXml(toOptions);
    return zcli::Fail(2, "no command given");
}
