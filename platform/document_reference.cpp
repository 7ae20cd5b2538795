// The reference of the document file format, generated from the record kinds table so that
// the documentation cannot drift from what the loader accepts. docs/document-file.md is this
// text; a test keeps the two the same.
#include <string>

#include "host/entry_records.h"
#include "platform/document_file.h"
#include "platform/record_codec.h"
#include "platform/record_kinds.h"
#include "platform/value_names.h"

namespace zhost {
namespace {

// Assembles one Markdown string from hand-written prose and from descriptor tables: the named
// forms, the entry and note field lists and the record kinds. DocumentFormatReference starts with
// the introduction and hands the growing string by reference to the helpers, which only append, so
// the order of calls is the order of sections. AppendFieldTable serves entries, notes and record
// kinds alike. New table fields and kinds appear in the output without edits here, but the prose,
// with figures such as 146 bytes, 12 notes or 32 levels, has to be changed by hand. The raw
// literal ends at the first closing parenthesis directly followed by a double quote, so the prose
// must not contain that pair.
const char kIntroduction[] = R"(# The document file

A document file holds one host document as JSON (UTF-8): the host's records, the staff
slots, the measures and the entry frames. `zorve` loads one before it runs a plug-in and
saves the document afterwards. This reference is generated from the table of record kinds
that the loader and the saver both work from.

## Top level

```
{
  "format": "zorve-host-document", "version": 1,
  "layout": { "measuresPerSystem": 4, "systemsPerPage": 3 },
  "slots":   [ 1, 2 ],
  "records": [ RECORD, ... ],
  "frames":  [ { "staff": 1, "measure": 1, "layer": 1, "entries": [ ENTRY, ... ] }, ... ]
}
```

- `format` and `version` are required; every other member may be left out.
- `layout` gives the settings from which the host builds its page and staff-system records
  (defaults 4 and 3). A document that gives page or staff-system records keeps them as
  given instead, and records the host built are never saved.
- `slots` lists the staff ids in slot order; each needs its staff record. Without `slots`,
  each staff record `{staff, 0}` takes the next slot in file order. A staff that no slot
  holds is not part of the document: it and everything kept for it are left out on save.
- `records` may come in any order. The measure records are the measures: they must number
  them 1..n without gaps.
- `frames` holds the entries of one layer (1 to 4) of one measure of one staff in a slot.

## Records

A record in **raw form** gives its tag, its key as the 16-bit words a plug-in passes, and
all of its bytes:

```
{ "tag": "0x534F4D53", "key": [1, 0], "hex": "000000000400000400000000..." }
```

A record in **named form** gives its kind (below), its key fields and its named fields:

```
{ "kind": "measure", "measure": 1, "keySignature": "G major", "beats": 3, "beatDuration": "quarter",
  "flags": ["barlineNormal"] }
```

- Key fields name the key words from the first one on; a 32-bit key field (an entry number)
  takes two words, low word first. Key words after the named ones are 0. A key field marked
  optional is 0 when left out. `"key": [words]` may be given instead of the key fields.
- Fields left out are 0. Bytes that no field names keep the value of the `hex` base when
  one is given: the record is the `hex` bytes with every named field written over them.
- Values are integers in the range of the field's width and signedness, or strings such as
  `"0x2000"`. A field with flag names also takes a list of names and numbers, whose bits are
  combined: `"flags": ["note", "stemUp"]`.
- A text record carries its text as `text`, a string; the record holds it as Windows-1252
  bytes ending with a zero byte, at the text offset of its kind. A record of variable size
  may give `size`, its size in bytes (the rest is zero).
- A key word 0xFFFF is refused (it asks the host for a new number), and so are staff slot
  records: the slots are `slots`.

Saving writes the named form: fields that are 0 and optional key fields that are 0 are left
out, flags are written as their names (with the bits no name covers as a number at the end
of the list), a record whose key or size its kind cannot state is written in raw form, and a
record with bytes that no field names and that are not zero gets a `hex` base. Saving in raw form writes every record and entry as bytes, so that files can be
compared byte for byte. Loading a saved file gives the same document again.

## Clefs: the staff's and each measure's

A staff has a clef of its own, in its staff record: `clefs` holds two clef numbers and
`clefFlags` says which of them is the staff's (the low byte unless `highClef`). A
`perStaffMeasure` record gives the clef of one measure. A measure without one is drawn and
exported in the clef of the nearest measure before it that has one, but the exporter counts
clef changes against the staff's own clef for such a measure: a left hand that starts in the
bass clef on a staff whose record says treble (0, the default) reads as a clef change at
every measure without a record of its own. So give the staff its usual clef, and a
`perStaffMeasure` record to every measure whose clef differs from it:

```
{ "kind": "staff", "staff": 2, "topLines": 5, "clefs": "bass" },
{ "kind": "perStaffMeasure", "staff": 2, "measure": 1, "clef": "bass" },
{ "kind": "perStaffMeasure", "staff": 2, "measure": 11, "clef": "tenor" },
{ "kind": "perStaffMeasure", "staff": 2, "measure": 12, "clef": "tenor" },
{ "kind": "perStaffMeasure", "staff": 2, "measure": 13, "clef": "bass" }
```

Measures 2 to 10 and 14 on are in the bass clef, 11 and 12 in the tenor clef, and the
exporter counts two clef changes, at 11 and at 13. The staff record with `"variant": 1` is
where the exporter looks for the clef when no measure up to the current one has a record.

## Text

Host text is 8-bit Windows-1252. A JSON string becomes Windows-1252 bytes on load; a
character that Windows-1252 has not becomes `?`. On save the bytes become UTF-8 again; the
five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are shown as the
control characters of the same number, so that every text survives the way out and back.

## Entries

An entry in raw form is `{ "hex": "..." }`: the 146-byte entry record with its note records,
taken as it stands, whatever note count it claims. In named form it gives the fields below
and its notes; the note count is the length of `notes` (at most 12). The entry number and
the note IDs may be left out or 0: the host assigns them when the frame is stored, entry
numbers above every number the file gives. Positions are never read from the file: the host
computes them (each entry's position is the sum of the durations of the non-grace entries
before it). A `hex` base works as for records.

```
{ "number": 12, "duration": 1024, "flags": ["note", "stemUp"], "marks": 0,
  "notes": [ { "displacement": 2, "alteration": 0, "flags": 0 } ] }
```

An entry may say `"stemFree": true`: its source gave no stem direction, and the host chooses
it as a notation program does, on every load: up for a note below the staff's middle line,
down on it or above it, and for a chord by the note farthest from the middle line (down when
two are as far), in the clef in force at the entry. The choice is the entry's `stemUp` flag,
which is what a plug-in reads; `stemFree` is not part of the entry record, and saving writes
it back for the entries that have it. `from-musicxml` sets it on every note without `<stem>`.

## Refused files

A file that is not valid is refused as a whole, with one message that names the place, for
instance `records[3] (kind "measure"): field "beats": 70000 is out of range for a 16-bit
signed field`. It is refused for bad JSON, an unknown member, kind or field, a value out of
range, a duplicate record (same tag and key), a duplicate entry number, a measure record that
leaves a gap or that the host cannot hold (it numbers measures up to 32767), a slot without
its staff record, or a frame of a staff, measure or layer that does not exist.

Only a regular file of at most 1 GB is read (a FIFO or a device is refused without reading
from it). A file that nests arrays and objects more than 32 levels deep is refused at the
33rd level, and a number too large for any field (`1e400`) is refused with its place, like
any value out of range.
)";

// The width is held in bytes: a signed field of width 2 reads "16-bit signed".
std::string WidthText(const FieldDesc& field) {
    return std::to_string(field.width * 8) + "-bit " + (field.isSigned ? "signed" : "unsigned");
}

// "0x" and the value in `digits` (at most 8) upper-case hex digits.
std::string Hex(uint32_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "0x";
    // Goes from the highest hex digit down, so leading zeros are kept: 0x2000 with 4 digits shifts
    // by 12, 8, 4 and 0 and gives "0x2000". Bits above the requested digits are dropped. More than
    // 8 digits would shift a 32-bit value by 32 or more, which C++ leaves undefined.
    for (int i = digits - 1; i >= 0; --i) out += kDigits[(value >> (4 * i)) & 0xF];
    return out;
}

// Runs over the fields twice, because a Markdown table cannot hold another table: first one row
// per field, then a separate table for each field that has flag names. The header starts without a
// newline, so the caller has to leave a blank line before it.
void AppendFieldTable(std::string& out, const FieldList& fields) {
    out += "| field | offset | width | meaning |\n|---|---|---|---|\n";
    for (size_t i = 0; i < fields.count; ++i) {
        const FieldDesc& field = fields.items[i];
        std::string meaning = field.meaning;
        // Points the reader at the section AppendNamedValues writes; the words in parentheses must
        // match its heading. A field without a named form keeps its plain meaning.
        if (field.namedForm)
            meaning +=
                std::string("; or the ") + field.namedForm->what + " by name (see Named values)";
        out += "| `" + std::string(field.name) + "` | " + std::to_string(field.offset) + " | " +
               WidthText(field) + " | " + meaning + " |\n";
    }
    for (size_t i = 0; i < fields.count; ++i) {
        const FieldDesc& field = fields.items[i];
        // A null flagNames marks a field that takes plain numbers, so it gets no table of names.
        if (!field.flagNames) continue;
        out += "\nNames for `" + std::string(field.name) +
               "`:\n\n| name | value | meaning |\n|---|---|---|\n";
        for (size_t k = 0; k < field.flagNames->count; ++k) {
            const FlagName& flag = field.flagNames->items[k];
            // Two hex digits per byte, so a value is shown at its field's full width: 4 digits for
            // a 2-byte field, 8 for a 4-byte one, which is the most Hex can take.
            std::string value = Hex(flag.value, field.width * 2);
            // A nonzero group is a mask, printed with as many digits as the value so that the two
            // can be compared bit for bit. Zero means there is no mask to show.
            if (flag.group) value += " (bits " + Hex(flag.group, field.width * 2) + ")";
            out += "| `" + std::string(flag.name) + "` | " + value + " | " + flag.meaning + " |\n";
        }
    }
}

void AppendKind(std::string& out, const RecordKind& kind) {
    // The period is added here, so a kind's meaning in the table is written without one. The
    // leading newline sets the heading apart from the table or line that ended the kind before.
    out += "\n### " + std::string(kind.name) + "\n\n" + kind.meaning + ".\n\n";
    out += "- tag: `" + TagText(kind.tag) + "`\n";
    out += "- key: {";
    // Counts the 16-bit key words the named fields cover, not the fields themselves: a 32-bit key
    // field adds 2.
    int word = 0;
    for (size_t i = 0; i < kind.keyFieldCount; ++i) {
        out += (i ? ", " : "") + std::string(kind.keyFields[i].name);
        word += kind.keyFields[i].words;
    }
    // Shows the unnamed rest of the key as zeros. With keyWords 2, a single one-word field prints
    // as "{staff, 0}", while a single 32-bit field fills both words and gets no zero. Each zero
    // brings its own comma, so this counts on a named field before it.
    for (; word < kind.keyWords; ++word) out += ", 0";
    out += "}";
    // A second pass over the key fields, still on the same list line, explains the names just
    // printed between the braces; the newline comes only after the last one.
    for (size_t i = 0; i < kind.keyFieldCount; ++i) {
        const KeyFieldDesc& key = kind.keyFields[i];
        out += i ? "; " : " — ";
        out += "`" + std::string(key.name) + "`: " + key.meaning + " (" +
               std::to_string(key.words * 16) + "-bit" + (key.optional ? ", optional" : "") + ")";
    }
    out += "\n";
    // Size 0 in the table stands for a record of variable size, not for an empty one.
    if (kind.size)
        out += "- size: " + std::to_string(kind.size) + " bytes\n";
    else
        out += "- size: variable (`size` or `hex` gives it)\n";
    // A negative textOffset means the kind carries no text. Offset 0 is a valid place for text, so
    // the test must include it.
    if (kind.textOffset >= 0)
        out += "- text: `text`, from offset " + std::to_string(kind.textOffset) + "\n";
    // Returning here keeps a table header without rows out of the text.
    if (kind.fields.count == 0) {
        out += "\nNo named fields.\n";
        return;
    }
    // Supplies the blank line that AppendFieldTable needs before its header; without it Markdown
    // would run the table into the list above.
    out += "\n";
    AppendFieldTable(out, kind.fields);
}

}  // namespace

// The names each named form takes, once for every field that uses it.
void AppendNamedValues(std::string& out) {
    out +=
        "\n## Named values\n\n"
        "A coded field takes a name beside its number; saving writes the number, so a saved "
        "file looks as it did before.\n";
    // One row per named form. The list of fields is typed by hand: a field that gains a named form
    // gets its pointer in the field table by itself, but is listed under its form only when it is
    // added here. The text completes "For ... .", so it carries no period of its own.
    const struct {
        const char* title;
        const NamedForm* form;
        const char* fields;
    } kForms[] = {
        {"Keys", &kKeyNames, "`keySignature` of a measure"},
        {"Clefs", &kClefNames,
         "`clef` of a perStaffMeasure and of a clefListEntry, `clefs` of a staff (a name sets its "
         "low byte)"},
        {"Repeat texts", &kRepeatTextNames, "`repeatText` of a repeatText record"},
        {"Durations", &kDurationNames,
         "`duration` of an entry, `beatDuration` of a measure, `tupletDuration` and "
         "`referenceDuration` of a tuplet"},
    };
    // The form itself supplies the text after the field list through reference(), so the names
    // come from the NamedForm object and not from this array.
    for (const auto& form : kForms)
        out += std::string("\n### ") + form.title + "\n\nFor " + form.fields + ". " +
               form.form->reference();
    // Barline kinds have no row above because they are flag bits, not a coded value; their names
    // appear in the table of names for the measure's flags.
    out +=
        "\nBarline kinds are bits of a measure's `flags` and have names there: `\"flags\": "
        "[\"barlineDouble\", \"endRepeat\"]`.\n";
}

// Builds the text afresh on each call. Unlike SaveDocumentText it catches nothing, so a failed
// allocation reaches the caller.
std::string DocumentFormatReference() {
    std::string out = kIntroduction;
    AppendNamedValues(out);
    out += "\n## Entry fields\n\nThe entry record (" + std::to_string(ENTRY_RECORD_SIZE) +
           " bytes):\n\n";
    AppendFieldTable(out, EntryFieldList());
    // The record size and the first offset come from constants, but the step of 10 is written out
    // and must be changed along with NOTE_RECORD_SIZE. Note index 2 starts 20 bytes after
    // ENTRY_OFF_NOTES.
    out += "\nEach note of `notes` (a " + std::to_string(NOTE_RECORD_SIZE) +
           "-byte note record at offset " + std::to_string(ENTRY_OFF_NOTES) + " + 10 × index):\n\n";
    AppendFieldTable(out, NoteFieldList());
    out += "\n## Record kinds\n";
    size_t count = 0;
    // The sections follow the table's order. WriteRecords sorts saved records by the same order,
    // so moving a kind in the table changes both this text and the layout of saved files.
    const RecordKind* kinds = RecordKindTable(&count);
    for (size_t i = 0; i < count; ++i) AppendKind(out, kinds[i]);
    return out;
}

}  // namespace zhost
