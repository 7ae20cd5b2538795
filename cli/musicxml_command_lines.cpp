// The command lines of from-musicxml, to-musicxml and convert. The Windows build lists and
// parses them as Linux does, though their work is Linux's only (musicxml_commands.cpp,
// convert_command.cpp; on Windows they say they are not there).
#include <memory>

#include "cli/command_line.h"

namespace zcli {

// Only declares the command line; the work starts when main calls the returned function, after
// parsing.
Command AddFromMusicXmlCommand(CLI::App& app) {
    // The parser stores values through references into this object after the function has
    // returned, so it cannot be a local. The copy of the pointer in the returned function keeps it
    // alive until the command has run.
    auto options = std::make_shared<FromMusicXmlOptions>();
    CLI::App* line = app.add_subcommand(
        "from-musicxml", "read a MusicXML score (.musicxml, .xml, .mxl) into a document file");
    // A name without leading dashes makes the argument positional.
    line->add_option("IN", options->input, "the MusicXML score")->required();
    line->add_option("--save", options->save,
                     "the document file to write (the mapping table goes beside it)")
        ->type_name("DOC.json")
        ->required();
    line->add_option("--lost", options->lost, "write what could not be carried as JSON to FILE")
        ->type_name("FILE");
    line->add_flag("--raw", options->raw, "save every record and entry in raw form");
    line->add_flag("--quiet", options->quiet, "do not list what could not be carried");
    line->footer(
        "Exit status: 0 the document was written (what could not be carried is listed), "
        "1 an output cannot be written, 2 the score is refused and nothing is written");
    return {line, [options] { return RunFromMusicXml(*options); }};
}

// Same pattern as from-musicxml, but with no --quiet or --lost, and the output goes to --out
// instead of --save.
Command AddToMusicXmlCommand(CLI::App& app) {
    auto options = std::make_shared<ToMusicXmlOptions>();
    CLI::App* line = app.add_subcommand(
        "to-musicxml", "write a document file as MusicXML 3.1 (.musicxml or .mxl)");
    line->add_option("DOC.json", options->document, "the document file")->required();
    line->add_option("--out", options->out, "the MusicXML file to write; .mxl is compressed")
        ->type_name("OUT.musicxml")
        ->required();
    line->footer("Exit status: 0 written, 1 the file cannot be written, 2 the document is refused");
    return {line, [options] { return RunToMusicXml(*options); }};
}

// Unlike the other two commands here, this one also takes the shared options, because its run
// needs the plug-in settings.
Command AddConvertCommand(CLI::App& app, CommonOptions& common) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* line = app.add_subcommand(
        "convert", "MusicXML scores to packages, packages to MusicXML, each by its suffix");
    // The target is a list, so several inputs can follow one another; required() asks for at least
    // one.
    line->add_option("IN", options->inputs,
                     "scores (.musicxml, .xml, .mxl), packages (.zdf file or folder, .szf), or "
                     "folders of them")
        ->required();
    line->add_option("--to", options->to, "where each input gets a folder of its own")
        ->type_name("DIR")
        ->required();
    // The range is checked while parsing: 0 or 257 is refused before RunConvert is called. Without
    // --jobs the field keeps the value ConvertOptions gave it.
    line->add_option("--jobs", options->jobs, "inputs converted at once (default: one per core)")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    line->footer(
        "Exit status: 0 every input was converted, otherwise the worst status of a failed one "
        "(each has its convert.log)");
    // kAlerts is left out, so convert does not ask for the alerts option that import offers.
    AddPluginOptions(*line, common, kPlugins | kQuiet);
    // options is captured as a shared pointer, common by reference: main owns common, and it must
    // outlive the returned function.
    return {line, [options, &common] { return RunConvert(*options, common); }};
}

}  // namespace zcli
