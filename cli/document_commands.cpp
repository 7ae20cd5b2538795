// The commands that need no plug-in: `show` and `kinds`; and the one-line failure.
#include <stdio.h>

#include <memory>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/score_model.h"
#include "cli/show_score.h"
#include "platform/shown_text.h"
#include "platform/document_file.h"

namespace zcli {

int Fail(int status, const std::string& message) {
    // A message may quote the input: its control characters are shown, not obeyed.
    fprintf(stderr, "zorve: %s\n", zhost::TerminalText(message).c_str());
    return status;
}

int RunShow(const std::string& documentPath) {
    zhost::Document document;
    std::string error;
    if (!LoadDocument(documentPath, &document, &error)) return Fail(2, error);
    PrintScore(ReadScoreFacts(document), stdout);
    return 0;
}

int RunKinds() {
    std::string reference = zhost::DocumentFormatReference();
    fwrite(reference.data(), 1, reference.size(), stdout);
    return 0;
}

Command AddShowCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    CLI::App* line = app.add_subcommand("show", "print a readable summary of a document file");
    line->add_option("DOC.json", *path, "the document file")->required();
    return {line, [path] { return RunShow(*path); }};
}

Command AddKindsCommand(CLI::App& app) {
    CLI::App* line = app.add_subcommand(
        "kinds", "print the reference of the document file's record kinds and fields");
    return {line, [] { return RunKinds(); }};
}

}  // namespace zcli
