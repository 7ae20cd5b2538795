// `zorve import`: opens the start document (or a new one), runs the importer's menu command
// with the typed paths scripted from the options, and saves the document.
#include <stdio.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/file_roles.h"
#include "cli/import_account.h"
#include "cli/mapping_table_file.h"
#include "cli/new_document.h"
#include "cli/plugin_run.h"
#include "cli/run_outcome.h"
#include "format/package_texts.h"
#include "platform/shown_text.h"
#include "platform/import_completion.h"
#include "platform/imported_documents.h"
#include "platform/mapping_table_lines.h"
#include "platform/mark_completion.h"
#include "platform/part_score_reader.h"
#include "platform/regular_file.h"
#include "platform/shown_text.h"

namespace zcli {

namespace {

// The folder that --save writes into must exist before the import runs.
bool SaveFolderExists(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return true;
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A package folder (PKG.zdf/) stands for its header document of the same name, as the
// exporter writes it; any other path is typed as it is.
std::string TypedPath(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return path;
    std::string name = std::filesystem::path(folder).filename().string();
    std::string extension = std::filesystem::path(name).extension().string();
    for (char& c : extension) c = (char)std::tolower((unsigned char)c);
    return extension == zorve::kHeaderExtension ? (std::filesystem::path(folder) / name).string()
                                                : path;
}

ImportOptions WithTypedPaths(const ImportOptions& given) {
    ImportOptions options = given;
    options.path = TypedPath(given.path);
    for (std::string& path : options.retype) path = TypedPath(path);
    return options;
}

// The first typed path that holds a file of a kind the importer does not read, named in a
// message with the command that reads it; empty when there is none.
std::string WrongKind(const ImportOptions& options) {
    std::vector<std::string> typed = {options.path};
    typed.insert(typed.end(), options.retype.begin(), options.retype.end());
    for (const std::string& path : typed) {
        std::string reads = WhatReads(KindOfFile(path));
        if (!reads.empty())
            return path + ": " + reads +
                   "; import reads a package (PACKAGE.zdf) or a score document (.szf)";
    }
    return std::string();
}

// The path the importer will read, for the check of the outputs before the run: the first
// typed one that is a readable file (the dialog stays open for the others); empty when none.
std::string FirstReadablePath(const ImportOptions& options) {
    if (zhost::IsReadableFile(options.path)) return options.path;
    for (const std::string& path : options.retype)
        if (zhost::IsReadableFile(path)) return path;
    return std::string();
}

// The path the importer read: the text typed when its file dialog closed with OK (it stays
// open for a path it cannot read); empty when it was cancelled.
std::string ChosenPath(const zhost::Session& session) {
    return session.dialogCancelled ? std::string() : session.lastTyped;
}

// Restores on the imported document what the package carries and the importer left behind;
// each problem is one line on standard error, and a summary follows unless --quiet. The
// mapping table that names the restored marks is written beside --save.
void CompleteImportRun(bool quiet, const std::string& chosen, zhost::Document& document,
                       std::string* tableBeside, std::vector<std::string>* problems,
                       zmusicxml::LostReport* lost) {
    if (chosen.empty()) return;
    auto report = [problems](const std::string& line) {
        fprintf(stderr, "zorve: complete: %s\n", zhost::TerminalText(line).c_str());
        if (problems != nullptr) problems->push_back(line);
    };
    std::vector<std::string> documents = zhost::ImportedScoreDocuments(chosen);
    zhost::PartScores scores = zhost::ReadPartScores(documents);
    zhost::CompletionCounts counts = zhost::CompleteImport(document, scores, report);
    std::string table = zhost::ReadMappingTable(PackageTablePath(chosen));
    auto markReport = [](const std::string& line) {
        fprintf(stderr, "zorve: complete: %s\n", zhost::TerminalText(line).c_str());
    };
    zhost::MarkCounts marks =
        zhost::CompleteMarks(document, scores, table, BridgeMarkDefinitions(), markReport);
    if (lost != nullptr) AddMarksLost(marks, lost);
    *tableBeside = marks.table;
    if (!quiet)
        fprintf(stderr, "zorve: complete: restored %s\n", CompletionSummary(counts, marks).c_str());
}

}  // namespace

int RunImport(const ImportOptions& given, const CommonOptions& common) {
    const ImportOptions options = WithTypedPaths(given);
    if (!SaveFolderExists(options.save))
        return Fail(2, "--save " + options.save + ": its folder does not exist");
    std::string refused = WrongKind(options);
    if (!refused.empty()) return Fail(2, refused);
    // The outputs may not replace what the import reads: the package's documents.
    std::vector<NamedFile> inputs;
    const std::string readable = FirstReadablePath(options);
    if (!readable.empty()) inputs.push_back({"the package", readable});
    for (const std::string& score : zhost::ImportedScoreDocuments(readable))
        inputs.push_back({"a score document of the package", score});
    std::string clash =
        OutputClash(inputs, {{"--save", options.save}, {"--alerts", common.alerts}});
    if (!clash.empty()) return Fail(2, clash);
    zhost::Document document;
    std::string error;
    if (options.startDocument.empty())
        BuildNewDocument(&document);
    else if (!LoadDocument(options.startDocument, &document, &error))
        return Fail(2, error);

    zhost::Plugin plugin;
    if (!PreparePlugin(common, kImporterFile, &plugin, &error)) return Fail(2, error);
    RunFacts facts;
    facts.exporter = false;
    zhost::Session& session = PrepareSession(common, plugin, facts);
    // The path, then each retyped path while the dialog stays open; then Cancel, which is
    // what an empty script does.
    zhost::UserScript script;
    script.dialogs.push_back({zhost::DialogAction::Type, options.path});
    for (const std::string& path : options.retype)
        script.dialogs.push_back({zhost::DialogAction::Type, path});

    SelectionRegion whole = zhost::WholeDocumentRegion(document);
    zhost::RunPluginCommand(plugin, document, script, &whole, &whole);
    RunOutcome outcome = ImportOutcome(session, document);
    std::string chosen = ChosenPath(session), table;
    if (outcome.done && options.complete)
        CompleteImportRun(common.quiet, chosen, document, &table, options.completionProblems,
                          options.marksLost);
    int status = FinishRun(common, session);
    // An import that read nothing leaves an earlier --save file as it was.
    if (!outcome.done)
        return Fail(
            3, "nothing was imported: " + outcome.why + "; " + options.save + " was not written");
    if (!SaveDocument(options.save, document, options.raw, &error)) return Fail(1, error);
    std::string note;
    if (!table.empty() && !WriteTableBeside(options.save, table, &note, &error))
        return Fail(1, error);
    if (!note.empty()) fprintf(stderr, "zorve: complete: %s\n", zhost::TerminalText(note).c_str());
    if (!options.complete && !common.quiet && !chosen.empty())
        fprintf(stderr, "zorve: %s\n", zhost::TerminalText(NotBuiltLine(chosen)).c_str());
    return status;
}

Command AddImportCommand(CLI::App& app, CommonOptions& common) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* line = app.add_subcommand("import", "import a ZORVE XML package or score document");
    line->add_option("PATH", options->path,
                     "the package to import: its header document (PACKAGE.zdf/PACKAGE.zdf) or "
                     "its folder (PACKAGE.zdf), or one score document (.szf)")
        ->required();
    line->add_option("--save", options->save,
                     "where the imported document is written (not written when nothing "
                     "was imported)")
        ->type_name("OUT.json")
        ->required();
    line->add_option("--doc", options->startDocument,
                     "the document open before the import (default: a new document)")
        ->type_name("START.json");
    line->add_option("--retype", options->retype,
                     "another path to try when PATH cannot be read (repeatable, tried in turn)")
        ->type_name("PATH")
        ->allow_extra_args(false);
    line->add_flag("--raw", options->raw, "save every record and entry in raw form");
    line->add_flag("--complete", options->complete,
                   "after the import, restore the package's ties, tuplets, slurs and grace "
                   "notes, which the importer does not build");
    AddPluginOptions(*line, common, kAlerts | kPlugins | kQuiet);
    line->footer(
        "Exit status:\n"
        "  0  the package was imported and saved (also when some of its part scores were\n"
        "     skipped with an alert)\n"
        "  1  --save or --alerts could not be written\n"
        "  2  unusable options, a refused document file, or a plug-in that cannot be loaded\n"
        "  3  nothing was imported: no path given could be read, or it held no score;\n"
        "     OUT.json is then left as it was; 3 wins over 1");
    return {line, [options, &common] { return RunImport(*options, common); }};
}

}  // namespace zcli
