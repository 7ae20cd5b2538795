// What the host puts into a record it makes without data from the caller: a new staff has
// five lines, a new measure is a 4/4 measure with a normal barline. Every other record starts
// as zero bytes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zhost {

// Fills `data` (`size` bytes, already zeroed) with the host's defaults for `tag`.
void ApplyRecordDefaults(uint32_t tag, uint8_t* data, size_t size);

}  // namespace zhost
