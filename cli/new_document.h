// The document that is open when the host starts without one: one five-line staff and one
// measure in 4/4.
#pragma once
#include "platform/document.h"

namespace zcli {

void BuildNewDocument(zhost::Document* document);

}  // namespace zcli
