#include "platform/record_defaults.h"

#include "host/le_access.h"
#include "host/record_tags.h"

namespace zhost {
namespace {

struct DefaultWord {
    uint32_t tag;
    unsigned offset;
    uint16_t value;
};

const DefaultWord kDefaults[] = {
    {TAG_STAFF, 14, 5},          // top line count: a five-line staff
    {TAG_MEASURE, 4, 4},         // beats
    {TAG_MEASURE, 6, 1024},      // beat duration: quarter
    {TAG_MEASURE, 10, 0x0010},   // flags: barline kind 1, a normal barline
};

}  // namespace

void ApplyRecordDefaults(uint32_t tag, uint8_t* data, size_t size) {
    if (data == nullptr) return;
    for (const DefaultWord& d : kDefaults)
        if (d.tag == tag && d.offset + 2 <= size) LeSetU16(data, d.offset, d.value);
}

}  // namespace zhost
