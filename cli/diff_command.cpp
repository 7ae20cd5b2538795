/*
 * Compares two document files, prints one line per difference and turns the outcome into an exit
 * status. AddDiffCommand registers the subcommand and hands back a callback that calls RunDiff
 * with the parsed options. RunDiff loads both documents, walks the list from CompareDocuments and
 * tallies what it prints by aspect. That tally feeds both the closing count lines, built by
 * CountLine, and the status, so lines, totals and status agree on what was compared.
 */
#include "cli/diff_command.h"

#include <stdio.h>

#include <map>
#include <memory>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/document_diff.h"
#include "cli/document_io.h"

namespace zcli {

namespace {

const char kCarriedMark[] = "[carried]";
const char kNotCarriedMark[] = "[not carried by design]";

// "14 differences in what the package carries: ties 2, slurs 6"; empty when there are none.
std::string CountLine(const std::map<Aspect, int>& counts, bool carried) {
    size_t rows = 0;
    const AspectRow* aspects = PackageAspects(&rows);
    int total = 0;
    std::string kinds;
    for (size_t i = 0; i < rows; ++i) {
        if (aspects[i].carried != carried) continue;
        // The kinds follow the order of the aspect table, not the order in which differences were
        // found. An aspect without differences has no entry in the map and is left out.
        auto count = counts.find(aspects[i].aspect);
        if (count == counts.end()) continue;
        total += count->second;
        kinds += std::string(kinds.empty() ? "" : ", ") + aspects[i].name + " " +
                 std::to_string(count->second);
    }
    if (total == 0) return "";
    return std::to_string(total) + (total == 1 ? " difference" : " differences") +
           (carried ? " in what the package carries: " : " in what it does not carry by design: ") +
           kinds;
}

}  // namespace

int RunDiff(const std::string& pathA, const std::string& pathB, bool carriedOnly) {
    zhost::Document a, b;
    std::string error;
    // The second file is not opened when the first is refused, so the message concerns one file
    // only.
    if (!LoadDocument(pathA, &a, &error) || !LoadDocument(pathB, &b, &error)) return Fail(2, error);
    std::map<Aspect, int> counts;
    for (const Difference& difference : CompareDocuments(a, b)) {
        bool carried = AspectRowOf(difference.aspect).carried;
        // Skipping comes before the tally, so with carriedOnly set, documents that differ only in
        // what is not carried give status 0.
        if (carriedOnly && !carried) continue;
        ++counts[difference.aspect];
        printf("%s  %s\n", difference.line.c_str(), carried ? kCarriedMark : kNotCarriedMark);
    }
    for (bool carried : {true, false}) {
        std::string line = CountLine(counts, carried);
        if (!line.empty()) printf("-- %s\n", line.c_str());
    }
    return counts.empty() ? 0 : 1;
}

Command AddDiffCommand(CLI::App& app) {
    struct DiffOptions {
        std::string a, b;
        bool carried = false;
    };
    // The options keep references to these fields and fill them during parsing, after this
    // function has returned. The callback's copy of the shared pointer keeps them alive until
    // then.
    auto options = std::make_shared<DiffOptions>();
    CLI::App* line = app.add_subcommand(
        "diff",
        "what differs between two document files, marked as carried by the ZORVE XML "
        "package or not");
    line->add_option("A.json", options->a, "the first document file")->required();
    line->add_option("B.json", options->b, "the second document file")->required();
    line->add_flag("--carried", options->carried,
                   "compare only what the package carries (what an export and a complete "
                   "import bring back)");
    line->footer(
        "Exit status: 0 the documents are the same, 1 they differ, 2 a document "
        "cannot be read");
    return {line, [options] { return RunDiff(options->a, options->b, options->carried); }};
}

}  // namespace zcli
