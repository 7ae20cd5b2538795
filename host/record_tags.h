// Tags of the host records that the plug-ins read or write. The key of each record is given
// in words; "entry" is a 32-bit entry number taking two words, low word first. Sizes and
// fields are in host/score_records.h and host/entry_records.h.
#pragma once

#define TAG_PAGE 0x534F5053u                  // {page, 0}
#define TAG_STAFF 0x534F4953u                 // {staff id, 0 or 1}
#define TAG_TEXT_SPEC 0x534F5458u             // {text spec number, 0}
#define TAG_TEXT_BLOCK 0x7478626Cu            // {block number, 0}
#define TAG_MEASURE 0x534F4D53u               // {measure, 0}
#define TAG_STAFF_MEASURE 0x53444746u         // {staff id, measure, 0}
#define TAG_CLEF_LIST 0x6F744345u             // {clef list, entry index, 0}
#define TAG_REPEAT_TEXT 0x6F745255u           // {measure, incident}
#define TAG_NOTEHEAD 0x6564434Eu              // {entry, note index}
#define TAG_TUPLET 0x45035450u                // {entry, incident}
#define TAG_SMART_SHAPE_DETAIL 0x65644578u    // {low word of entry, 0}
#define TAG_SMART_SHAPE_MEASURE 0x6F744D78u   // {measure, incident}
#define TAG_ENTRY_EXPRESSION 0x65644544u      // {entry, incident}
#define TAG_TEXT_EXPRESSION_DEF 0x534F4454u   // {definition, 0}
#define TAG_SHAPE_EXPRESSION_DEF 0x6F74444Fu  // {definition, 0}
#define TAG_ARTICULATION 0x6564494Du          // {entry, incident}
#define TAG_MEASURE_EXPRESSION 0x6F744459u    // {measure, incident}
#define TAG_CHORD_SYMBOL 0x45024368u          // {entry, incident}
#define TAG_CHORD_SUFFIX 0x534F4956u          // {suffix, element index}
#define TAG_LYRIC 0x65647665u                 // {entry, incident}
#define TAG_CHORUS 0x65646368u                // {entry, incident}
#define TAG_SECTION 0x65647365u               // {entry, incident}
#define TAG_VERSE_TEXT 0x74787665u            // {verse, 0}
#define TAG_MEASURE_TEXT 0x64746D74u          // {staff id, measure, incident}
#define TAG_MEASURE_GRAPHIC 0x44046D67u       // {staff id, measure, incident}
#define TAG_PAGE_TEXT 0x4F027054u             // {page, incident}
#define TAG_PAGE_GRAPHIC 0x4F037067u          // {page, incident}
#define TAG_STAFF_SYSTEM 0x534F5353u          // {system, 0}
#define TAG_BACKWARD_REPEAT 0x4F024252u       // {measure, 0}
#define TAG_REPEAT_DETAIL 0x534F4553u         // {measure, 0}
#define TAG_STAFF_SLOT 0x534F4975u            // {list word, slot - 1}
