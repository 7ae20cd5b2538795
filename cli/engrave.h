// A document engraved as pages of music: written as MusicXML in memory by the bridge's
// writer, its marks named by the mapping table, then laid out by Verovio (run under Node.js
// as a child process for a bounded time), which gives one SVG drawing per page.
#pragma once
#include <string>
#include <vector>

#include "cli/page_sizes.h"
#include "platform/document.h"

namespace zcli {

struct EngraveRequest {
    std::string table;  // the mapping table; the bridge's own meanings when it cannot be read
    PageSize page;
    int seconds = 60;  // how long the engraver may take before it is stopped
};

// The pages' SVG in *pages. Otherwise the exit status for `render` with a one-line message:
// 2 when Node.js or Verovio is missing, 1 when the engraver fails or runs out of time.
int EngraveDocument(const zhost::Document& document, const EngraveRequest& request,
                    std::vector<std::string>* pages, std::string* error);

}  // namespace zcli
