// Writing records and entries of the document file, each as one line of JSON.
#pragma once
#include <cstdint>
#include <string>

#include "platform/document.h"

namespace zhost {

// The record in named form when its kind describes its key and size (with a "hex" base when
// bytes no field names are not zero), else, or when `raw`, in raw form.
void AppendRecord(std::string& out, const RecordKey& key, const Bytes& bytes, bool raw);
// The entry in named form, or in raw form when `raw` or when its note count is not 0..12.
// The position is the host's and is never written in named form.
// `stemFree`: the host chooses the entry's stem (written as "stemFree": true).
void AppendEntry(std::string& out, const uint8_t* entry, bool raw, bool stemFree = false);

}  // namespace zhost
