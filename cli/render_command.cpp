// The `render` command: a document drawn as music, written as SVG and/or an HTML page.
#include <stdio.h>

#include <fstream>

#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/render_svg.h"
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

}  // namespace

int RunRender(const RenderOptions& options) {
    if (options.svg.empty() && options.html.empty())
        return Fail(2, "render needs --svg OUT.svg or --html OUT.html");
    zhost::Document document;
    std::string error;
    if (!LoadDocument(options.document, &document, &error)) return Fail(2, error);
    std::string svg = RenderSvg(ReadScoreFacts(document));
    if (!options.svg.empty() && !WriteText(options.svg, svg, &error)) return Fail(1, error);
    if (!options.html.empty() &&
        !WriteText(options.html, RenderHtml(svg, BaseName(options.document)), &error))
        return Fail(1, error);
    return 0;
}

}  // namespace zcli
