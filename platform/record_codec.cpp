// Reading records and entries of the document file. A named record is a zero (or "hex") base
// with each named field of its kind written over it at the field's offset.
#include "platform/record_codec.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "platform/cp1252.h"
#include "platform/record_bytes.h"
#include "platform/value_names.h"

namespace zhost {
namespace {

// DecodeRecord compares the first key word with this after either form has been read, so a record
// that carries it is refused whichever way its key was given.
const uint16_t kNewNumber = 0xFFFF;  // a first key word asking the host for a number

// --- small helpers ------------------------------------------------------------------------

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Gives 0 to 15, or -1 for a character that is no hex digit; callers test for the negative value
// before they combine digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns pairs of digits into bytes, the high digit first: "1F0a" gives 0x1F, 0x0A. An empty string
// is accepted and gives no bytes; whether that length suits the record or entry is for the caller
// to check. On failure `out` may already be resized and partly filled, so it counts only when the
// result is true.
bool ReadHex(const JsonItem& value, Bytes* out, std::string* problem) {
    if (!value.is_string()) {
        *problem = "\"hex\" must be a string of hex digits";
        return false;
    }
    const std::string& text = value.string();
    if (text.size() % 2 != 0) {
        *problem = "\"hex\" has an odd number of digits";
        return false;
    }
    // Checked before the resize below, so an overlong text is refused without allocating memory
    // for it.
    if (text.size() / 2 > kMaxRecordSize) {
        *problem = "\"hex\" holds more than " + std::to_string(kMaxRecordSize) + " bytes";
        return false;
    }
    out->resize(text.size() / 2);
    for (size_t i = 0; i < out->size(); ++i) {
        int high = HexDigit(text[2 * i]);
        int low = HexDigit(text[2 * i + 1]);
        // The position in the message is that of the pair's first digit. In "12G4" the pair at
        // index 1 fails and 2 is reported; "124G" reports 2 as well.
        if (high < 0 || low < 0) {
            *problem =
                "\"hex\" has a character that is not a hex digit at " + std::to_string(2 * i);
            return false;
        }
        (*out)[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

// An integer given as a JSON number or as a "0x..." string.
bool ReadIntegerValue(const JsonItem& value, int64_t* out) {
    if (value.is_number_unsigned()) {
        uint64_t v = value.unsignedInteger();
        // Without this cut a huge number would wrap in the cast below: 18446744073709551615 would
        // become -1 and pass as a valid value of a signed field. INT64_MAX lies above the range of
        // a 2-byte or 4-byte field, so ReadRanged refuses it.
        if (v > 0xFFFFFFFFull) {
            *out = INT64_MAX;  // far out of any field's range; the caller says so
            return true;
        }
        *out = static_cast<int64_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        *out = value.integer();
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.string();
        // Three to ten characters means "0x" and one to eight digits, so the value has at most 32
        // bits and the sum below cannot overflow. The result is never negative: "0xFFFF" is 65535,
        // which a 16-bit signed field refuses, and -1 has to be written as a JSON number.
        if (text.size() < 3 || text.size() > 10 || text[0] != '0' ||
            (text[1] != 'x' && text[1] != 'X'))
            return false;
        int64_t v = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            int digit = HexDigit(text[i]);
            if (digit < 0) return false;
            v = v * 16 + digit;
        }
        *out = v;
        return true;
    }
    return false;
}

// The width is in bytes. Width 2 gives -32768 to 32767 signed and 0 to 65535 unsigned; width 4
// unsigned ends at 4294967295. The shifts are done in 64 bits because a 32-bit one could not hold
// 1 << 32. A width of 8 would overflow even here.
void RangeOf(int width, bool isSigned, int64_t* low, int64_t* high) {
    int bits = width * 8;
    if (isSigned) {
        *low = -(int64_t(1) << (bits - 1));
        *high = (int64_t(1) << (bits - 1)) - 1;
    } else {
        *low = 0;
        *high = (int64_t(1) << bits) - 1;
    }
}

std::string WidthText(int width, bool isSigned) {
    return std::to_string(width * 8) + "-bit " + (isSigned ? "signed" : "unsigned");
}

// `what()` gives the member as messages name it, e.g. `field "beats"`. It is called only
// for a message: a large document has millions of values and no time to spend on texts
// nobody reads.
template <typename What>
bool ReadRanged(const JsonItem& value, int width, bool isSigned, What what, int64_t* out,
                std::string* problem) {
    // Reads into a local, so `out` is left untouched unless the value is both an integer and in
    // range.
    int64_t v = 0;
    if (!ReadIntegerValue(value, &v)) {
        *problem = what() + ": " + JsonExcerpt(value) + " is not an integer";
        return false;
    }
    int64_t low = 0, high = 0;
    RangeOf(width, isSigned, &low, &high);
    if (v < low || v > high) {
        *problem = what() + ": " + JsonExcerpt(value) + " is out of range for a " +
                   WidthText(width, isSigned) + " field";
        return false;
    }
    *out = v;
    return true;
}

// Looks at the prefix only. Text such as "0xZZ" therefore counts as a number and fails in
// ReadRanged as not an integer, instead of being looked up as a name.
bool IsHexText(const JsonItem& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.string();
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// A value of a field with a named form: one of its names, or a number it takes.
bool ReadNamedValue(const JsonItem& value, const FieldDesc& field, int64_t* out,
                    std::string* problem) {
    const NamedForm& form = *field.namedForm;
    auto what = [&field] { return "field " + Quoted(field.name); };
    // Plain strings and objects go to the form's own reader; "0x..." strings, numbers and whatever
    // else is left take the numeric path below.
    if ((value.is_string() && !IsHexText(value)) || value.is_object()) {
        if (form.read(value.toJson(), out)) return true;
        *problem = what() + ": " + JsonExcerpt(value) + " is not a " + form.what +
                   " (the reference lists the names)";
        return false;
    }
    if (!ReadRanged(value, field.width, field.isSigned, what, out, problem)) return false;
    // A number can fit the field's width and still be one the form does not take; an empty text
    // means it is accepted. `out` has been written by now, so a caller must not use it after a
    // false result.
    std::string refused = form.refuseNumber(*out);
    if (refused.empty()) return true;
    *problem = what() + ": " + refused;
    return false;
}

// A field's value: an integer, a name of its named form, or for a field with flag names a
// list of names and numbers whose bits are combined.
bool ReadFieldValue(const JsonItem& value, const FieldDesc& field, int64_t* out,
                    std::string* problem) {
    auto what = [&field] { return "field " + Quoted(field.name); };
    if (field.namedForm) return ReadNamedValue(value, field, out, problem);
    // Only a field with flag names takes a list. An array for another field goes on to ReadRanged,
    // which reports it as not an integer.
    if (!value.is_array() || !field.flagNames) {
        return ReadRanged(value, field.width, field.isSigned, what, out, problem);
    }
    // Parts are joined with OR, so [1, 4] gives 5, a repeated flag changes nothing and an empty
    // list gives 0.
    int64_t bits = 0;
    for (JsonItem item : value) {
        int64_t part = 0;
        bool named = false;
        if (item.is_string()) {
            const std::string& name = item.string();
            for (size_t i = 0; i < field.flagNames->count && !named; ++i) {
                if (std::string_view(name) == field.flagNames->items[i].name) {
                    part = field.flagNames->items[i].value;
                    named = true;
                }
            }
        }
        // An item that matched no flag name may still be a number or a "0x..." string. For a
        // string that fails here the general message is replaced by one about bit names, as a
        // misspelt name is the likelier cause.
        if (!named && !ReadRanged(item, field.width, field.isSigned, what, &part, problem)) {
            if (item.is_string())
                *problem =
                    what() + ": " + JsonExcerpt(item) + " is not a name of a bit of this field";
            return false;
        }
        bits |= part;
    }
    *out = bits;
    return true;
}

// The fields of every list by name, built once: a large document names millions of fields,
// and a list of twenty names compared one by one is most of the time spent on a member.
class FieldIndex {
public:
    // Indexes the entry list, the note list and the list of each kind in the record table. Lists
    // are told apart by the address of their first item, so kinds that share one list share one
    // map. The maps hold views of the names and pointers to the descriptors, not copies, so those
    // tables must outlive the index.
    FieldIndex() {
        add(EntryFieldList());
        add(NoteFieldList());
        size_t count = 0;
        const RecordKind* kinds = RecordKindTable(&count);
        for (size_t i = 0; i < count; ++i) add(kinds[i].fields);
    }
    const FieldDesc* find(const FieldList& fields, const std::string& name) const {
        auto list = lists_.find(fields.items);
        // The scan takes the first match, as the index does, so a list gives the same answer
        // whether or not it was indexed.
        if (list == lists_.end()) {  // a list of no kind of the table
            for (size_t i = 0; i < fields.count; ++i)
                if (name == fields.items[i].name) return &fields.items[i];
            return nullptr;
        }
        auto field = list->second.find(name);
        return field == list->second.end() ? nullptr : field->second;
    }

private:
    void add(const FieldList& fields) {
        auto& names = lists_[fields.items];
        for (size_t i = 0; i < fields.count; ++i)
            names.emplace(fields.items[i].name, &fields.items[i]);  // the first of a name wins
    }
    std::unordered_map<const FieldDesc*, std::unordered_map<std::string_view, const FieldDesc*>>
        lists_;
};

// The index is built at the first call and shared by later ones; C++ makes the initialisation of a
// local static happen once even with several threads. Null means that the list has no field of
// that name.
const FieldDesc* FindField(const FieldList& fields, const std::string& name) {
    static const FieldIndex index;
    return index.find(fields, name);
}

// A plain scan over the kind's key fields. Null means the name is no key field, which DecodeNamed
// uses as a yes-or-no test when it decides what ApplyFields must skip.
const KeyFieldDesc* FindKeyField(const RecordKind& kind, const std::string& name) {
    for (size_t i = 0; i < kind.keyFieldCount; ++i)
        if (std::string_view(name) == kind.keyFields[i].name) return &kind.keyFields[i];
    return nullptr;
}

// Writes every member of `object` that names a field of `fields` into `bytes` (which holds
// every field's bytes). Members for which `reserved` says true are the caller's; `owner()`
// names the object in a message.
template <typename Reserved, typename Owner>
bool ApplyFields(const JsonItem& object, const FieldList& fields, Reserved reserved, Owner owner,
                 uint8_t* bytes, std::string* problem) {
    // Fields are written one at a time, so those before a failing member have already changed
    // `bytes`; a false result means the buffer is to be discarded. Where two fields share bytes,
    // the one met later in the object wins.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (reserved(it.key())) continue;
        const FieldDesc* field = FindField(fields, it.key());
        if (!field) {
            *problem = "field " + Quoted(it.key()) + " is not a field of " + owner();
            return false;
        }
        int64_t value = 0;
        if (!ReadFieldValue(it.value(), *field, &value, problem)) return false;
        // SetField does no bounds check. DecodeNamed sizes the record before it calls, and
        // DecodeEntry and DecodeEntryNotes pass buffers of fixed layout.
        SetField(bytes, *field, value);
    }
    return true;
}

// --- records --------------------------------------------------------------------------------

bool ReadKeyWords(const JsonItem& value, int count, RecordKey* key, std::string* problem) {
    // The array must have exactly `count` words: a shorter one is not padded and a longer one is
    // not cut. Each word is read as an unsigned 16-bit value, so 65535 is accepted here and -1 is
    // not.
    if (!value.is_array()) {
        *problem = "\"key\" must be an array of 16-bit words";
        return false;
    }
    if (value.size() != size_t(count)) {
        *problem = "\"key\" has " + std::to_string(value.size()) + " words; this record takes " +
                   std::to_string(count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int64_t word = 0;
        if (!ReadRanged(
                value[i], 2, false, [i] { return "\"key\" word " + std::to_string(i); }, &word,
                problem))
            return false;
        key->words[i] = static_cast<uint16_t>(word);
    }
    return true;
}

// The caller has checked that "tag" is present. The tag is read before the other members are
// required, so that the label is set and later messages can name the record. A tag without a known
// kind is accepted, and the hex length is not compared with the kind's size.
bool DecodeRaw(const JsonItem& object, DecodedRecord* out, std::string* problem) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != "tag" && it.key() != "key" && it.key() != "hex") {
            *problem = "member " + Quoted(it.key()) +
                       " is not part of a raw record (\"tag\", \"key\", \"hex\")";
            return false;
        }
    }
    int64_t tag = 0;
    if (!ReadRanged(
            object["tag"], 4, false, [] { return std::string("\"tag\""); }, &tag, problem))
        return false;
    out->key.tag = static_cast<uint32_t>(tag);
    out->label = "tag " + TagText(out->key.tag);
    out->kind = FindRecordKindByTag(out->key.tag);
    if (!object.contains("key") || !object.contains("hex")) {
        *problem = "a raw record needs \"tag\", \"key\" and \"hex\"";
        return false;
    }
    // The tag decides how many words the key has, so the tag must be known before the key can be
    // read.
    int words = RecordKindKeyWords(out->key.tag);
    out->key.length = static_cast<uint8_t>(words);
    if (!ReadKeyWords(object["key"], words, &out->key, problem)) return false;
    return ReadHex(object["hex"], &out->bytes, problem);
}

// Fills the key from a "key" array or from the kind's named key fields, never from a mixture,
// since the two could contradict each other.
bool DecodeKey(const JsonItem& object, const RecordKind& kind, RecordKey* key,
               std::string* problem) {
    key->tag = kind.tag;
    key->length = kind.keyWords;
    if (object.contains("key")) {
        for (size_t i = 0; i < kind.keyFieldCount; ++i) {
            if (object.contains(kind.keyFields[i].name)) {
                *problem = "give either \"key\" or the key fields, not both";
                return false;
            }
        }
        return ReadKeyWords(object["key"], kind.keyWords, key, problem);
    }
    // Counts words, not fields, because a field may take two of them. The order of the kind's key
    // fields is thus the layout of the key.
    int word = 0;
    for (size_t i = 0; i < kind.keyFieldCount; ++i) {
        const KeyFieldDesc& field = kind.keyFields[i];
        int64_t value = 0;
        if (object.contains(field.name)) {
            if (!ReadRanged(
                    object[field.name], field.words * 2, false,
                    [&field] { return "key field " + Quoted(field.name); }, &value, problem))
                return false;
        } else if (!field.optional) {
            *problem = "key field " + Quoted(field.name) + " is missing";
            return false;
        }
        // A two-word field is stored low word first: 70000 is 0x11170, which gives the words
        // 0x1170 and 0x0001.
        key->words[word] = static_cast<uint16_t>(value & 0xFFFF);
        if (field.words == 2) key->words[word + 1] = static_cast<uint16_t>(value >> 16);
        word += field.words;
    }
    return true;
}

// A record of fixed size: a hex, when given, holds exactly its bytes; else they are zero.
bool SizeFixedRecord(const JsonItem& object, const RecordKind& kind, bool hasHex, Bytes* bytes,
                     std::string* problem) {
    if (object.contains("size")) {
        *problem = "\"size\" is only given for records of variable size; a " + Quoted(kind.name) +
                   " record has " + std::to_string(kind.size) + " bytes";
        return false;
    }
    if (hasHex && bytes->size() != kind.size) {
        *problem = "\"hex\" holds " + std::to_string(bytes->size()) + " bytes; a " +
                   Quoted(kind.name) + " record has " + std::to_string(kind.size);
        return false;
    }
    if (!hasHex) bytes->assign(kind.size, 0);
    return true;
}

// The record's text in the host's code page at the kind's text offset, ended by a zero byte.
bool PutRecordText(const JsonItem& text, const RecordKind& kind, Bytes* bytes,
                   std::string* problem) {
    if (!text.is_string()) {
        *problem = "\"text\" must be a string";
        return false;
    }
    // Length and end are worked out on the converted text, since a character may take several
    // bytes in UTF-8 and one in the code page.
    const std::string host = Utf8ToCp1252(text.string());
    if (host.find('\0') != std::string::npos) {
        *problem = "\"text\" holds the character U+0000, which would end the text";
        return false;
    }
    const size_t offset = size_t(kind.textOffset);
    // One byte more than the text for the closing zero: "abc" at offset 4 needs 8 bytes, with the
    // zero at index 7.
    const size_t need = offset + host.size() + 1;
    if (need > kMaxRecordSize) {
        *problem = "\"text\" is longer than a record can hold";
        return false;
    }
    // The record only grows here. Bytes from a longer hex stay behind the closing zero, and a gap
    // before the text offset is filled with zeros.
    if (bytes->size() < need) bytes->resize(need, 0);
    std::memcpy(bytes->data() + offset, host.data(), host.size());
    (*bytes)[offset + host.size()] = 0;
    return true;
}

// A record of variable size takes its text, then as many bytes as its hex, text and fields
// need, or the "size" given when that is no smaller.
bool SizeVariableRecord(const JsonItem& object, const RecordKind& kind, bool hasText, Bytes* bytes,
                        std::string* problem) {
    if (hasText && !PutRecordText(object["text"], kind, bytes, problem)) return false;
    size_t need = bytes->size();
    // Only fields the object names count towards the size. With 6 bytes of hex and a named 4-byte
    // field at offset 8, the need is 12, and "size" may then be 12 or more. This is what keeps the
    // later writes of ApplyFields inside the buffer.
    for (size_t i = 0; i < kind.fields.count; ++i) {
        const FieldDesc& field = kind.fields.items[i];
        if (object.contains(field.name) && FieldEnd(field) > need) need = FieldEnd(field);
    }
    size_t size = need;
    if (object.contains("size")) {
        int64_t given = 0;
        if (!ReadRanged(
                object["size"], 4, false, [] { return std::string("\"size\""); }, &given, problem))
            return false;
        // Refused before the resize, because a 32-bit "size" could otherwise ask for up to 4 GB.
        if (given > int64_t(kMaxRecordSize)) {
            *problem = "\"size\" " + std::to_string(given) + " is more than a record can hold";
            return false;
        }
        if (size_t(given) < need) {
            *problem = "\"size\" " + std::to_string(given) + " is smaller than the " +
                       std::to_string(need) + " bytes its hex, text and fields take";
            return false;
        }
        size = size_t(given);
    }
    bytes->resize(size, 0);
    return true;
}

// The order of steps decides which data wins: the hex is the base, a variable record's text is
// laid over it, and the named fields come last. Sizing has to come before ApplyFields, which
// writes without checking bounds. `out` should arrive empty, as its bytes are not cleared when a
// variable record gives no hex.
bool DecodeNamed(const JsonItem& object, DecodedRecord* out, std::string* problem) {
    const JsonItem& name = object["kind"];
    if (!name.is_string()) {
        *problem = "\"kind\" must be a string";
        return false;
    }
    const RecordKind* kind = FindRecordKind(name.string());
    if (!kind) {
        // With no kind to name the record by, the label is set to the text as given, so
        // RecordLabel still has something to show.
        out->label = "kind " + JsonExcerpt(name);
        *problem = "unknown kind " + JsonExcerpt(name);
        return false;
    }
    out->kind = kind;  // names the record in messages (RecordLabel)
    if (object.contains("tag")) {
        *problem = "give either \"kind\" or \"tag\", not both";
        return false;
    }
    if (!DecodeKey(object, *kind, &out->key, problem)) return false;

    Bytes& bytes = out->bytes;
    const bool hasHex = object.contains("hex");
    if (hasHex && !ReadHex(object["hex"], &bytes, problem)) return false;
    const bool hasText = kind->textOffset >= 0 && object.contains("text");
    // A kind whose size is 0 has variable size; another size is the exact length of its records.
    if (kind->size != 0 ? !SizeFixedRecord(object, *kind, hasHex, &bytes, problem)
                        : !SizeVariableRecord(object, *kind, hasText, &bytes, problem))
        return false;

    // These members are dealt with outside ApplyFields, so they must not be looked up as fields.
    // "text" is left out for a kind without a text offset and is then treated like an ordinary
    // member name.
    auto reserved = [&](const std::string& member) {
        const std::string_view name(member);
        return name == "kind" || name == "key" || name == "hex" || name == "size" ||
               (name == "text" && kind->textOffset >= 0) || FindKeyField(*kind, member);
    };
    return ApplyFields(
        object, kind->fields, reserved, [kind] { return "kind " + Quoted(kind->name); },
        bytes.data(), problem);
}

}  // namespace

// An explicit label comes first, so a raw record is named by its tag even when the tag has a known
// kind. The result is empty when decoding failed before either was set.
std::string RecordLabel(const DecodedRecord& record) {
    if (!record.label.empty() || record.kind == nullptr) return record.label;
    return "kind " + Quoted(record.kind->name);
}

// Pads to eight digits: tag 300 gives "0x0000012C", ten characters and a zero byte, which fits the
// buffer.
std::string TagText(uint32_t tag) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(tag));
    return text;
}

// "kind" is looked for first, so an object with both "kind" and "tag" reaches DecodeNamed, which
// refuses the pair. On failure `out` may be partly filled; its label or kind is then still of use
// for messages through RecordLabel.
bool DecodeRecord(const JsonItem& object, DecodedRecord* out, std::string* problem) {
    if (!object.is_object()) {
        *problem = "a record must be an object";
        return false;
    }
    bool ok = false;
    if (object.contains("kind")) {
        ok = DecodeNamed(object, out, problem);
    } else if (object.contains("tag")) {
        ok = DecodeRaw(object, out, problem);
    } else {
        *problem = "a record needs \"kind\" (named form) or \"tag\" (raw form)";
        return false;
    }
    if (!ok) return false;
    if (out->key.words[0] == kNewNumber) {
        *problem = "key word 0 is 0xFFFF, which asks the host for a new number";
        return false;
    }
    return true;
}

// --- entries --------------------------------------------------------------------------------

namespace {

// An entry's "notes": each note by its named fields, at most as many as an entry holds.
bool DecodeEntryNotes(const JsonItem& notes, uint8_t* entry, std::string* problem) {
    // `entry` needs room for ENTRY_MAX_NOTES notes, which the size check below enforces before a
    // note is written.
    if (!notes.is_array()) {
        *problem = "\"notes\" must be an array";
        return false;
    }
    if (notes.size() > ENTRY_MAX_NOTES) {
        *problem = "\"notes\" lists " + std::to_string(notes.size()) +
                   " notes; an entry holds at most " + std::to_string(ENTRY_MAX_NOTES) +
                   " (give a raw entry for more)";
        return false;
    }
    auto noteReserved = [](const std::string&) { return false; };
    for (size_t i = 0; i < notes.size(); ++i) {
        if (!notes[i].is_object()) {
            *problem = "notes[" + std::to_string(i) + "]: a note must be an object";
            return false;
        }
        uint8_t* note = EntryNote(entry, int(i));
        // Cleared first, so a field that a note does not name is zero and not left over from what
        // the entry held.
        std::memset(note, 0, NOTE_RECORD_SIZE);
        if (!ApplyFields(
                notes[i], NoteFieldList(), noteReserved, [] { return std::string("a note"); }, note,
                problem)) {
            *problem = "notes[" + std::to_string(i) + "]: " + *problem;
            return false;
        }
    }
    // Set last, after the notes have been read, so the length of the list replaces a count that
    // came from the hex or an entry field. An empty list sets it to 0.
    SetEntryNoteCount(entry, int16_t(notes.size()));
    return true;
}

}  // namespace

// Builds the entry in layers: zeros, then the hex if given, then named fields, then notes. The
// buffer is cleared early, so after a failure it no longer holds its former content. `stemFree`
// may be null.
bool DecodeEntry(const JsonItem& object, uint8_t* entry, std::string* problem, bool* stemFree) {
    if (!object.is_object()) {
        *problem = "an entry must be an object";
        return false;
    }
    if (object.contains("position")) {
        *problem = "\"position\" is not read: the host computes positions";
        return false;
    }
    std::memset(entry, 0, ENTRY_RECORD_SIZE);
    if (object.contains("hex")) {
        Bytes base;
        if (!ReadHex(object["hex"], &base, problem)) return false;
        if (base.size() != ENTRY_RECORD_SIZE) {
            *problem = "\"hex\" holds " + std::to_string(base.size()) + " bytes; an entry has " +
                       std::to_string(ENTRY_RECORD_SIZE);
            return false;
        }
        std::memcpy(entry, base.data(), ENTRY_RECORD_SIZE);
    }
    // The flag is handed back separately and not written into the entry. It is reset first, so
    // leaving the member out means false, and a value that is not a boolean is refused even when
    // the caller passes null.
    if (stemFree) *stemFree = false;
    if (object.contains("stemFree")) {
        const JsonItem& free = object["stemFree"];
        if (!free.is_boolean()) {
            *problem = "\"stemFree\" must be true or false";
            return false;
        }
        if (stemFree) *stemFree = free.boolean();
    }
    auto entryReserved = [](const std::string& member) {
        const std::string_view name(member);
        return name == "hex" || name == "notes" || name == "stemFree";
    };
    if (!ApplyFields(
            object, EntryFieldList(), entryReserved, [] { return std::string("an entry"); }, entry,
            problem))
        return false;
    // Without "notes" the note data and count stay as the hex and fields left them, which differs
    // from an empty list, where the count becomes 0.
    if (!object.contains("notes")) return true;

    return DecodeEntryNotes(object["notes"], entry, problem);
}

}  // namespace zhost
