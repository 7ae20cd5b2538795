// The `render` command: a document drawn as pages of music, written as SVG, an HTML page,
// PNG images and/or a PDF document.
#include <stdio.h>

#include <fstream>

#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/render_raster.h"
#include "cli/render_svg.h"
#include "cli/score_checks.h"
#include "cli/score_model.h"

namespace zcli {

namespace {

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// The file name without its folders, as the page's title.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mapping table named by --table, else the exporter's table beside the document.
std::string TablePath(const RenderOptions& options) {
    if (!options.table.empty()) return options.table;
    size_t slash = options.document.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : options.document.substr(0, slash + 1);
    return folder + "ExportZORVEXML.tab";
}

}  // namespace

int RunRender(const RenderOptions& options) {
    if (options.svg.empty() && options.html.empty() && options.png.empty() && options.pdf.empty())
        return Fail(2,
                    "render needs --svg OUT.svg, --html OUT.html, --png OUT.png or --pdf OUT.pdf");
    const PageSize* size = FindPageSize(options.page);
    if (size == nullptr)
        return Fail(2, "render: unknown paper size \"" + options.page + "\" (--page takes " +
                           PageSizeNames() + ")");
    zhost::Document document;
    std::string error;
    if (!LoadDocument(options.document, &document, &error)) return Fail(2, error);
    const ScoreFacts score = ReadScoreFacts(document);
    // The page is drawn as the document stands; what a reader would call a mistake is said.
    for (const ScoreProblem& problem : FindScoreProblems(score))
        fprintf(stderr, "zorve: measure %d: %s\n", problem.measure, problem.text.c_str());
    std::vector<std::string> pages =
        RenderPages(score, ReadSymbolMeanings(TablePath(options)), *size);
    if (!options.svg.empty() && !WriteText(options.svg, StackPages(pages, *size), &error))
        return Fail(1, error);
    if (!options.html.empty() &&
        !WriteText(options.html, RenderHtml(pages, BaseName(options.document)), &error))
        return Fail(1, error);
    if (!options.png.empty() && !WritePng(pages, *size, options.dpi, options.png, &error))
        return Fail(1, error);
    if (!options.pdf.empty() && !WritePdf(pages, *size, options.pdf, &error)) return Fail(1, error);
    return 0;
}

}  // namespace zcli
