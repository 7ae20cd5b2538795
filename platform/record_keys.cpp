#include "platform/record_keys.h"

#include <cstddef>

#include "host/record_tags.h"
#include "platform/document.h"
#include "platform/stand_in_records.h"

namespace zhost {
namespace {

// One row per record tag the plug-ins use. Records that can occur several times for one
// owner carry an incident (or note index) as their last key word.
const KeyRoles kKeyRoles[] = {
    // tag                       len staff measure entry
    {TAG_PAGE, 2, -1, -1, false},
    {TAG_STAFF, 2, 0, -1, false},
    {TAG_TEXT_SPEC, 2, -1, -1, false},
    {TAG_TEXT_BLOCK, 2, -1, -1, false},
    {TAG_MEASURE, 2, -1, 0, false},
    {TAG_STAFF_MEASURE, 3, 0, 1, false},
    {TAG_CLEF_LIST, 3, -1, -1, false},
    {TAG_REPEAT_TEXT, 2, -1, 0, false},
    {TAG_NOTEHEAD, 3, -1, -1, true},
    {TAG_TUPLET, 3, -1, -1, true},
    // Keyed by the low word of an entry number only, so it cannot follow its entry.
    {TAG_SMART_SHAPE_DETAIL, 2, -1, -1, false},
    {TAG_SMART_SHAPE_MEASURE, 2, -1, 0, false},
    {TAG_ENTRY_EXPRESSION, 3, -1, -1, true},
    {TAG_TEXT_EXPRESSION_DEF, 2, -1, -1, false},
    {TAG_SHAPE_EXPRESSION_DEF, 2, -1, -1, false},
    {TAG_ARTICULATION, 3, -1, -1, true},
    {TAG_MEASURE_EXPRESSION, 2, -1, 0, false},
    {TAG_CHORD_SYMBOL, 3, -1, -1, true},
    {TAG_CHORD_SUFFIX, 2, -1, -1, false},
    {TAG_LYRIC, 3, -1, -1, true},
    {TAG_CHORUS, 3, -1, -1, true},
    {TAG_SECTION, 3, -1, -1, true},
    {TAG_VERSE_TEXT, 2, -1, -1, false},
    {TAG_MEASURE_TEXT, 3, 0, 1, false},
    {TAG_MEASURE_GRAPHIC, 3, 0, 1, false},
    {TAG_PAGE_TEXT, 2, -1, -1, false},
    {TAG_PAGE_GRAPHIC, 2, -1, -1, false},
    {TAG_STAFF_SYSTEM, 2, -1, -1, false},
    {TAG_BACKWARD_REPEAT, 2, -1, 0, false},
    {TAG_REPEAT_DETAIL, 2, -1, 0, false},
    {TAG_STAFF_SLOT, 2, -1, -1, false},
    // The stand-in's own records (platform/stand_in_records.h).
    {TAG_PART_GROUP, 2, 0, -1, false},
    {TAG_PAGE_TEXT_ROLE, 2, -1, -1, false},
};

const KeyRoles kUnknownTag = {0, 2, -1, -1, false};

// Every record service asks for its tag's roles, so the rows are found through a small
// open-addressing index of the tags, built once, instead of a pass over the table.
const size_t kRoleSlots = 128;  // a power of two, several times the rows
const size_t kRowCount = sizeof(kKeyRoles) / sizeof(kKeyRoles[0]);
static_assert(kRowCount < kRoleSlots / 2, "the index keeps most slots free");

size_t SlotOfTag(uint32_t tag) { return (size_t)((tag * 0x9E3779B1u) >> 25) & (kRoleSlots - 1); }

struct RoleIndex {
    const KeyRoles* slots[kRoleSlots] = {};
    RoleIndex() {
        for (const KeyRoles& roles : kKeyRoles) {
            size_t slot = SlotOfTag(roles.tag);
            while (slots[slot] != nullptr && slots[slot]->tag != roles.tag)
                slot = (slot + 1) & (kRoleSlots - 1);
            if (slots[slot] == nullptr) slots[slot] = &roles;  // the first row of a tag wins
        }
    }
};

}  // namespace

const KeyRoles& RolesOfTag(uint32_t tag) {
    static const RoleIndex index;
    for (size_t slot = SlotOfTag(tag);; slot = (slot + 1) & (kRoleSlots - 1)) {
        const KeyRoles* roles = index.slots[slot];
        if (roles == nullptr) return kUnknownTag;
        if (roles->tag == tag) return *roles;
    }
}

int KeyLength(uint32_t tag) { return RolesOfTag(tag).length; }

}  // namespace zhost
