// Layout of the host's tuplet record (tag TAG_TUPLET, key {entry number low, high,
// incident}): "number notes of unit in the time of refNumber notes of refUnit", starting at
// the entry that carries ENTRY_FLAG_TUPLET_START. The later entries of the tuplet carry
// ENTRY_MARK_IN_TUPLET.
#pragma once

#define TUPLET_RECORD_SIZE 30
#define TUPLET_OFF_NUMBER 0          // 16-bit signed: notes in the tuplet
#define TUPLET_OFF_SYMBOL_DURATION 2 // 16-bit signed: their duration unit
#define TUPLET_OFF_REF_NUMBER 4      // 16-bit signed: notes it stands for
#define TUPLET_OFF_REF_DURATION 6    // 16-bit signed: their duration unit
#define TUPLET_OFF_FLAGS 18          // 16-bit flags below

#define TUPLET_FLAG_NUMBER_SHOWN 0x0001u
#define TUPLET_FLAG_ABOVE 0x0030u    // either bit places it above
#define TUPLET_FLAG_BELOW 0x0040u
#define TUPLET_FLAG_LINE 0x1000u
#define TUPLET_FLAG_BEND 0x2000u     // drawn with a bent line
