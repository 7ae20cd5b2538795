// `zorve import`: opens the start document (or a new one), runs the importer's menu command
// with the typed paths scripted from the options, and saves the document.
#include <stdio.h>
#include <sys/stat.h>

#include <map>
#include <vector>

#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/import_account.h"
#include "cli/mapping_table_file.h"
#include "cli/new_document.h"
#include "cli/plugin_run.h"
#include "cli/run_outcome.h"
#include "platform/import_completion.h"
#include "platform/imported_documents.h"
#include "platform/mapping_table_lines.h"
#include "platform/mark_completion.h"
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

// The path the importer read: the text typed when its file dialog closed with OK (it stays
// open for a path it cannot read); empty when it was cancelled.
std::string ChosenPath(const zhost::Session& session) {
    return session.dialogCancelled ? std::string() : session.lastTyped;
}

// Restores on the imported document what the package carries and the importer left behind;
// each problem is one line on standard error, and a summary follows unless --quiet. The
// mapping table that names the restored marks is written beside --save.
void CompleteImportRun(bool quiet, const std::string& chosen, zhost::Document& document,
                       std::string* tableBeside, zmusicxml::LostReport* lost) {
    if (chosen.empty()) return;
    auto report = [lost](const std::string& line) {
        fprintf(stderr, "zorve: complete: %s\n", zhost::TerminalText(line).c_str());
        AddCompletionLost(line, lost);
    };
    std::vector<std::string> documents = zhost::ImportedScoreDocuments(chosen);
    zhost::CompletionCounts counts = zhost::CompleteImport(document, documents, report);
    std::string table = zhost::ReadMappingTable(PackageTablePath(chosen));
    auto markReport = [](const std::string& line) {
        fprintf(stderr, "zorve: complete: %s\n", zhost::TerminalText(line).c_str());
    };
    zhost::MarkCounts marks =
        zhost::CompleteMarks(document, documents, table, BridgeMarkDefinitions(), markReport);
    AddMarksLost(marks, lost);
    *tableBeside = marks.table;
    if (!quiet)
        fprintf(stderr, "zorve: complete: restored %s\n", CompletionSummary(counts, marks).c_str());
}

}  // namespace

int RunImport(const ImportOptions& options, const CommonOptions& common) {
    if (!SaveFolderExists(options.save))
        return Fail(2, "--save " + options.save + ": its folder does not exist");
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
    zmusicxml::LostReport lost(zmusicxml::kStepImport);
    if (outcome.done && options.complete)
        CompleteImportRun(common.quiet, chosen, document, &table, &lost);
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
    if (!options.lost.empty() && !AddToLostFile(options.lost, lost, &error)) return Fail(1, error);
    if (!options.complete && !common.quiet && !chosen.empty())
        fprintf(stderr, "zorve: %s\n", zhost::TerminalText(NotBuiltLine(chosen)).c_str());
    return status;
}

}  // namespace zcli
