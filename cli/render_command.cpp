// The `render` command: a document engraved as pages of music (cli/engrave.h), written as
// SVG pages, an HTML page that holds them all, PNG images and/or a PDF document.
#include <stdio.h>

#include <memory>
#include <utility>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/engrave.h"
#include "cli/render_raster.h"
#include "cli/score_checks.h"
#include "cli/score_model.h"
#include "platform/regular_file.h"

namespace zcli {

namespace {

// One file to write and what goes into it.
using Output = std::pair<std::string, std::string>;

// Page 1 goes to `path`; pages 2 and on beside it as NAME-2.svg, NAME-3.svg, ...
std::string PagePath(const std::string& path, size_t number) {
    if (number == 1) return path;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension. In "out.d/score" the
    // dot is at 3 and the slash at 5, so the number goes at the end: "out.d/score-2". "score.svg"
    // becomes "score-2.svg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

void AddPages(const std::string& path, const std::vector<std::string>& pages,
              std::vector<Output>* outputs) {
    // Indices start at 0 and page numbers at 1, so the first page keeps the plain path.
    for (size_t p = 0; p < pages.size(); ++p) outputs->push_back({PagePath(path, p + 1), pages[p]});
}

// For element text only: quotes stay as they are, so the result must not go into an attribute
// value.
std::string EscapeText(const std::string& text) {
    std::string escaped;
    // Going byte by byte keeps UTF-8 intact, since no byte of a multi-byte character equals one of
    // these ASCII characters.
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The file name without its folders, as the page's title.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every page one below the other, each as wide as the paper or the window, whichever is less.
std::string HtmlPage(const std::vector<std::string>& pages, const std::string& title) {
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" +
                       EscapeText(title) +
                       "</title>\n<style>body{margin:0;background:#ddd}"
                       ".page{width:min(100%,210mm);margin:0 auto 16px;background:#fff;"
                       "box-shadow:0 1px 4px #888}"
                       ".page>svg{display:block;width:100%;height:auto}</style>"
                       "</head>\n<body>\n";
    // Pages go in unescaped because they are SVG markup that becomes part of the web page; the
    // title alone is plain text.
    for (const std::string& page : pages) html += "<div class=\"page\">\n" + page + "</div>\n";
    return html + "</body></html>\n";
}

// The mapping table named by --table, else the exporter's table beside the document.
std::string TablePath(const RenderOptions& options) {
    if (!options.table.empty()) return options.table;
    size_t slash = options.document.find_last_of('/');
    // The slash is kept, so "scores/a.json" leads to "scores/ExportZORVEXML.tab". A bare file name
    // gives an empty folder, and the table is then looked for in the current one.
    std::string folder = slash == std::string::npos ? "" : options.document.substr(0, slash + 1);
    return folder + "ExportZORVEXML.tab";
}

}  // namespace

// Checks the options, loads the document, engraves it once, makes every requested format in memory
// and then writes the files. The result is the exit status: 2 for options or a document it
// refuses, 1 when painting or writing fails, and the engraver's own status when engraving fails.
int RunRender(const RenderOptions& options) {
    // The option checks come before loading, so a bad command line is refused without reading the
    // document.
    if (options.svg.empty() && options.html.empty() && options.png.empty() && options.pdf.empty())
        return Fail(2,
                    "render needs --svg OUT.svg, --html OUT.html, --png OUT.png or --pdf OUT.pdf");
    const PageSize* size = FindPageSize(options.page);
    if (size == nullptr)
        return Fail(2, "render: unknown paper size \"" + options.page + "\" (--page takes " +
                           PageSizeNames() + ")");
    // The parser has its own range check; this one also holds for options filled in another way.
    if (options.seconds < 1) return Fail(2, "render: --time-limit takes a number of seconds");
    zhost::Document document;
    std::string error;
    if (!LoadDocument(options.document, &document, &error)) return Fail(2, error);
    // The page is drawn as the document stands; what a reader would call a mistake is said.
    for (const ScoreProblem& problem : FindScoreProblems(ReadScoreFacts(document)))
        fprintf(stderr, "zorve: measure %d: %s\n", problem.measure, problem.text.c_str());

    std::vector<std::string> pages;
    int status =
        EngraveDocument(document, {TablePath(options), *size, options.seconds}, &pages, &error);
    // Passed on unchanged, because the engraver distinguishes kinds of failure by its status.
    if (status != 0) return Fail(status, error);
    // Everything is made before the first file is written, so that a failure leaves none.
    std::vector<Output> outputs;
    if (!options.svg.empty()) AddPages(options.svg, pages, &outputs);
    if (!options.html.empty())
        outputs.push_back({options.html, HtmlPage(pages, BaseName(options.document))});
    // PNG yields one image per page, so its files are numbered like the SVG pages; HTML and PDF
    // each hold all pages in one file.
    if (!options.png.empty()) {
        std::vector<std::string> images;
        if (!PaintPng(pages, *size, options.dpi, &images, &error)) return Fail(1, error);
        AddPages(options.png, images, &outputs);
    }
    if (!options.pdf.empty()) {
        std::string pdf;
        if (!PaintPdf(pages, *size, &pdf, &error)) return Fail(1, error);
        outputs.push_back({options.pdf, pdf});
    }
    // Files are written in the order SVG, HTML, PNG, PDF. The first failed write ends the run, and
    // files already written stay.
    for (const Output& output : outputs) {
        std::string problem;
        if (!zhost::ReplaceFile(output.first, output.second, &problem))
            return Fail(1, output.first + " " + problem);
    }
    return 0;
}

Command AddRenderCommand(CLI::App& app) {
    // CLI11 writes into these fields after this function has returned, so they live on the heap.
    // The returned callback holds a copy of the shared pointer, which keeps them alive until the
    // command runs.
    auto options = std::make_shared<RenderOptions>();
    CLI::App* line = app.add_subcommand(
        "render", "engrave a document file as pages of music in SVG, HTML, PNG or PDF");
    line->add_option("DOC.json", options->document, "the document file")->required();
    // None of the four outputs is marked required, since any one of them is enough; RunRender
    // refuses a command that names none.
    line->add_option("--svg", options->svg,
                     "write page 1 as an SVG drawing to OUT.svg, page 2 to OUT-2.svg, ...")
        ->type_name("OUT.svg");
    line->add_option("--html", options->html,
                     "write one web page that shows every page to OUT.html")
        ->type_name("OUT.html");
    line->add_option("--png", options->png,
                     "write page 1 as a PNG image to OUT.png, page 2 to OUT-2.png, ...")
        ->type_name("OUT.png");
    line->add_option("--pdf", options->pdf, "write every page into one PDF document OUT.pdf")
        ->type_name("OUT.pdf");
    line->add_option("--page", options->page, "the paper size: a4 or letter (default a4)")
        ->type_name("SIZE");
    // The range is checked while parsing, so a value outside 30 to 1200 never reaches PaintPng
    // from the command line.
    line->add_option("--dpi", options->dpi, "the PNG's resolution in dots per inch (default 150)")
        ->type_name("N")
        ->check(CLI::Range(30.0, 1200.0));
    line->add_option("--table", options->table,
                     "the mapping table that names the articulations and dynamics "
                     "(default: ExportZORVEXML.tab beside DOC.json)")
        ->type_name("FILE");
    line->add_option("--time-limit", options->seconds,
                     "stop the engraver after this many seconds (default 60)")
        ->type_name("S")
        ->check(CLI::Range(1, 3600));
    line->footer(
        "Engraved by Verovio, run under Node.js (scripts/setup.sh installs both).\n"
        "Exit status: 0 written, 1 an output cannot be written or the engraver failed or was "
        "stopped, 2 unusable options, a refused document, or Node.js or Verovio missing");
    // The lambda captures the pointer by value, and reads the options when it is called, not now,
    // when they still hold their defaults.
    return {line, [options] { return RunRender(*options); }};
}

}  // namespace zcli
