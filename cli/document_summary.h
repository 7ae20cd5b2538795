// The `show` command's readable summary of a host document: its staves with their names and
// line counts, its measures with time and key signature and barline flags, and per staff,
// measure and layer the entries in a compact form.
#pragma once
#include <cstdio>

#include "platform/document.h"

namespace zcli {

void PrintDocumentSummary(const zhost::Document& document, FILE* out);

}  // namespace zcli
