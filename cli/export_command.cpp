// `zorve export`: loads the document, selects the region, and runs the exporter's menu
// command with the user's answers scripted from the options.
#include <stdint.h>

#include <memory>

#include "cli/alert_context.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/file_roles.h"
#include "cli/plugin_run.h"
#include "cli/range_option.h"
#include "cli/run_outcome.h"
#include "host/host_services.h"
#include "host/selection_region.h"

namespace zcli {

namespace {

// Reads a "A-B" option into [*first, *last] within [low, high]; an option not given keeps the
// defaults (one given empty is refused). An ordered range (staves, measures) may be one
// number: "2" is "2-2". False with a message naming the option.
bool ReadRange(const char* option, const std::optional<std::string>& given, int64_t low,
               int64_t high, bool ordered, int64_t* first, int64_t* last, std::string* error) {
    // The optional tells an option left out from one given empty; the empty text goes on to the
    // parser.
    if (!given) return true;
    const std::string& text = *given;
    int64_t a = 0, b = 0;
    // The ends go into a and b first, so a refused option leaves the caller's defaults as they
    // were. With 4 measures, "3-5" fails because b = 5 is above high = 4, and "3-2" fails because
    // the range is ordered.
    bool ok = ParseRange(text, REGION_POSITION_END, &a, &b, ordered) && a >= low && b <= high &&
              (!ordered || a <= b);
    if (!ok) {
        *error = std::string(option) + " \"" + text + "\": expected " + (ordered ? "A or " : "") +
                 "A-B with " + std::to_string(low) + " <= A" + (ordered ? " <= B" : ", B") +
                 " <= " + std::to_string(high);
        return false;
    }
    *first = a;
    *last = b;
    return true;
}

// The region to export: the whole document unless the options narrow it.
bool BuildRegion(const ExportOptions& options, const zhost::Document& document,
                 SelectionRegion* region, std::string* error) {
    // The whole region supplies the upper limits for the options. Since each accepted staff and
    // measure lies between 1 and a limit taken from a region, the casts to the region's narrower
    // fields below keep their values.
    const SelectionRegion whole = zhost::WholeDocumentRegion(document);
    int64_t staffCount = whole.endSlot, measureCount = whole.endMeasure;
    int64_t firstSlot = 1, lastSlot = staffCount;
    int64_t firstMeasure = 1, lastMeasure = measureCount;
    // Positions are not an ordered range, because the start counts in the first measure and the
    // end in the last one. "--measures 2-3 --positions 1024-0" is accepted: it starts a quarter
    // into measure 2 and ends at position 0 of measure 3. The same positions within a single
    // measure are refused further down.
    int64_t startPosition = 0, endPosition = REGION_POSITION_END;
    // The checks stop at the first bad option, so the message is about one option only, and
    // *region is left unwritten.
    if (!ReadRange("--staves", options.staves, 1, staffCount, true, &firstSlot, &lastSlot, error) ||
        !ReadRange("--measures", options.measures, 1, measureCount, true, &firstMeasure,
                   &lastMeasure, error) ||
        !ReadRange("--positions", options.positions, 0, REGION_POSITION_END, false, &startPosition,
                   &endPosition, error))
        return false;
    // Both ends in one measure: the start cannot lie after the end.
    if (firstMeasure == lastMeasure && startPosition > endPosition) {
        *error = "--positions \"" + *options.positions + "\": the start lies after the end";
        return false;
    }
    *region = SelectionRegion{0, (int16_t)firstSlot, (int16_t)firstMeasure, (int32_t)startPosition,
                              0, (int16_t)lastSlot,  (int16_t)lastMeasure,  (int32_t)endPosition};
    return true;
}

}  // namespace

// Everything that can be refused with status 2 is settled before the plug-in command runs:
// clashing paths, the document, the region and the plug-in. After the run the outcome decides
// between 3 and the status of FinishRun.
int RunExport(const ExportOptions& options, const CommonOptions& common) {
    // Checked before the document is even read, so that an alerts or report file named by mistake
    // cannot overwrite the score being exported.
    std::string clash = OutputClash({{"the document", options.document}},
                                    {{"--alerts", common.alerts}, {"--report", common.report}});
    if (!clash.empty()) return Fail(2, clash);
    zhost::Document document;
    std::string error;
    if (!LoadDocument(options.document, &document, &error)) return Fail(2, error);
    SelectionRegion region;
    if (!BuildRegion(options, document, &region, &error)) return Fail(2, error);
    // The plug-in command gets this beside the chosen region, whatever the options narrowed.
    SelectionRegion whole = zhost::WholeDocumentRegion(document);

    zhost::Plugin plugin;
    if (!PreparePlugin(common, kExporterFile, &plugin, &error)) return Fail(2, error);
    // Without --to the package is the registry's last one, which may hold another score:
    // unless --answer says otherwise, it is not replaced.
    RunFacts facts;
    facts.answerGiven = options.answerGiven;
    // Neither --to nor --cancel-dialog means that the package path comes from the registry. This
    // drives the default answer below and the wording of the refusal at the end.
    facts.fromRegistry = !options.toGiven && !options.cancelDialog;
    facts.firstSlot = region.startSlot;
    facts.lastSlot = region.endSlot;
    zhost::Session& session = PrepareSession(common, plugin, facts);
    // The script holds one dialog action: cancel, type the path from --to, or confirm the path
    // already there. The parser refuses --cancel-dialog together with --to, so the order of the
    // first two tests does not matter.
    zhost::UserScript script;
    if (options.cancelDialog)
        script.dialogs.push_back({zhost::DialogAction::Cancel, ""});
    else if (options.toGiven)
        script.dialogs.push_back({zhost::DialogAction::Type, options.to});
    else
        script.dialogs.push_back({zhost::DialogAction::Confirm, ""});
    // An explicit --answer wins. Without it, "--to new.zdf" gives yes, since the user named the
    // package, and a path from the registry gives no, so an existing package is kept.
    bool yes = options.answerGiven ? options.answer == "yes" : !facts.fromRegistry;
    script.answer = yes ? HOST_ANSWER_YES : HOST_ANSWER_NO;
    script.cancelAtStep = options.cancelAfter;

    zhost::RunPluginCommand(plugin, document, script, &region, &whole);
    RunOutcome outcome = ExportOutcome(session);
    // FinishRun is called even when the export was not done, and its status is then dropped,
    // because 3 wins over 1.
    int status = FinishRun(common, session);
    // A run that did not do its work says so, whatever else failed.
    if (!outcome.done && outcome.declined && facts.fromRegistry && !options.answerGiven)
        return Fail(3, "export not done: " + PackageFolderOf(session.lastTyped) +
                           ", the last package from the registry, exists and is kept; "
                           "--answer yes replaces it, --to names the package to write");
    // Other ways of not finishing, among them an overwrite refused by an explicit "--answer no",
    // give the reason found in the outcome.
    if (!outcome.done) return Fail(3, "export not done: " + outcome.why);
    return status;
}

// Declares the subcommand and hands back its parser together with the function that runs it. The
// function keeps a reference to `common`, so that object must outlive the returned command.
Command AddExportCommand(CLI::App& app, CommonOptions& common) {
    // The parser stores pointers into these options and fills them after this function has
    // returned. The lambda's copy of the shared pointer keeps them alive until then.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* line =
        app.add_subcommand("export", "export (a region of) a document as a ZORVE XML package");
    line->add_option("DOC.json", options->document, "the document file")->required();
    CLI::Option* to = line->add_option(
        "--to", options->to,
        "the package to write: PATH.zdf/ when PATH has no extension (default: the last "
        "package, from the registry)");
    to->type_name("PATH");
    // The three range options fill optionals: one left out stays unset and ReadRange keeps the
    // whole document's bounds for it.
    line->add_option("--staves", options->staves, "staff slot A, or slots A to B (default: all)")
        ->type_name("A[-B]");
    line->add_option("--measures", options->measures,
                     "measure A, or measures A to B (default: all)")
        ->type_name("A[-B]");
    line->add_option("--positions", options->positions,
                     "start position in the first measure, end position in the last one "
                     "(1024 per quarter; default: whole measures)")
        ->type_name("START-END");
    CLI::Option* answer = line->add_option("--answer", options->answer,
                                           "the answer to \"Overwrite ZDF File?\" when the package "
                                           "exists (default: yes for the package --to names, no "
                                           "for the last package, from the registry)");
    // With only these two words let through, RunExport can take anything other than "yes" as no.
    answer->check(CLI::IsMember({"yes", "no"}));
    line->add_flag("--cancel-dialog", options->cancelDialog,
                   "press Cancel where the package path is asked for")
        ->excludes(to);
    // The range starts at 1, so "--cancel-after 0" is refused while parsing instead of reaching
    // the script.
    line->add_option("--cancel-after", options->cancelAfter,
                     "cancel at the N-th step of the progress display (one per staff "
                     "and measure)")
        ->type_name("N")
        ->check(CLI::Range(1L, 2147483647L));
    AddPluginOptions(*line, common, kRegistry | kAlerts | kReport | kPlugins | kQuiet);
    line->footer(
        "Exit status:\n"
        "  0  the package was written\n"
        "  1  --alerts or --report could not be written\n"
        "  2  unusable options, a refused document file, or a plug-in that cannot be loaded\n"
        "  3  the exporter ended its run without writing the package: an alert that ends the\n"
        "     run, \"Overwrite ZDF File?\" answered no, --cancel-dialog, --cancel-after;\n"
        "     3 wins over 1");
    // The counts are read inside the function because they are known only after parsing. They tell
    // an option that was given from one left at its default, which the stored text alone cannot
    // show.
    return {line, [options, to, answer, &common] {
                options->toGiven = to->count() > 0;
                options->answerGiven = answer->count() > 0;
                return RunExport(*options, common);
            }};
}

}  // namespace zcli
