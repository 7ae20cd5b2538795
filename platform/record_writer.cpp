// Writing records and entries. The named form shows the key fields, the named fields and the
// text; when some byte that none of them states is not zero, the whole record goes along as
// the "hex" base that the fields are read over, so a load gives back the same bytes.
#include "platform/record_writer.h"

#include <cstring>
#include <vector>

#include "host/entry_records.h"
#include "platform/cp1252.h"
#include "platform/json_line.h"
#include "platform/record_bytes.h"
#include "platform/record_codec.h"
#include "platform/value_names.h"

namespace zhost {
namespace {

// Marks bytes [from, to) as stated by the named form.
void Cover(std::vector<bool>& covered, size_t from, size_t to) {
    for (size_t i = from; i < to && i < covered.size(); ++i) covered[i] = true;
}

bool UncoveredAllZero(const std::vector<bool>& covered, const uint8_t* bytes) {
    for (size_t i = 0; i < covered.size(); ++i)
        if (!covered[i] && bytes[i] != 0) return false;
    return true;
}

void HexMember(JsonLine& line, const uint8_t* bytes, size_t count) {
    std::string& out = line.member("hex");
    out += '"';
    AppendHex(out, bytes, count);
    out += '"';
}

// A flags value as the names of its bits (and of the values of its bit groups), followed by
// the bits no name covers as a number; a plain number when no name applies.
void AppendFlags(std::string& out, const FlagNameList& flags, uint32_t value) {
    std::string names;
    uint32_t left = value;
    for (size_t i = 0; i < flags.count; ++i) {
        const FlagName& flag = flags.items[i];
        const uint32_t bits = flag.group ? flag.group : flag.value;
        if (flag.value == 0 || (value & bits) != flag.value || (left & bits) != flag.value)
            continue;
        if (!names.empty()) names += ", ";
        names += "\"" + std::string(flag.name) + "\"";
        left &= ~bits;
    }
    if (names.empty()) {
        out += std::to_string(value);
        return;
    }
    out += "[" + names;
    if (left) out += ", " + std::to_string(left);
    out += "]";
}

// The fields that are not 0 (and those shown even when 0); the bytes a field does not leave
// out read as 0 on load.
void FieldMembers(JsonLine& line, const FieldList& fields, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < fields.count; ++i) {
        const FieldDesc& field = fields.items[i];
        if (FieldEnd(field) > size) continue;  // a short variable record lacks it
        const int64_t value = GetField(bytes, field);
        if (value == 0 && !field.shownWhenZero) continue;
        if (field.flagNames)
            AppendFlags(line.member(field.name), *field.flagNames, uint32_t(value));
        else
            line.number(field.name, value);
    }
}

// True when the named form of `kind` can state this key and size.
bool NamedFormFits(const RecordKind& kind, const RecordKey& key, const Bytes& bytes) {
    if (key.length != kind.keyWords) return false;
    int named = 0;
    for (size_t i = 0; i < kind.keyFieldCount; ++i) named += kind.keyFields[i].words;
    for (int w = named; w < key.length; ++w)
        if (key.words[w] != 0) return false;
    if (kind.size != 0 && bytes.size() != kind.size) return false;
    if (bytes.size() > kMaxRecordSize) return false;
    // A value the named form refuses (a negative key) is kept by writing the bytes as they are.
    for (size_t i = 0; i < kind.fields.count; ++i) {
        const FieldDesc& field = kind.fields.items[i];
        if (field.namedForm && FieldEnd(field) <= bytes.size() &&
            !field.namedForm->refuseNumber(GetField(bytes.data(), field)).empty())
            return false;
    }
    return true;
}

void AppendRaw(std::string& out, const RecordKey& key, const Bytes& bytes) {
    JsonLine line(out);
    line.text("tag", TagText(key.tag));
    std::string& words = line.member("key");
    words += '[';
    for (int i = 0; i < key.length && i < 4; ++i) {
        if (i) words += ", ";
        words += std::to_string(key.words[i]);
    }
    words += ']';
    HexMember(line, bytes.data(), bytes.size());
    line.close();
}

void AppendNamed(std::string& out, const RecordKind& kind, const RecordKey& key,
                 const Bytes& bytes) {
    JsonLine line(out);
    line.text("kind", kind.name);
    int word = 0;
    for (size_t i = 0; i < kind.keyFieldCount; ++i) {
        const KeyFieldDesc& field = kind.keyFields[i];
        uint32_t value = key.words[word];
        if (field.words == 2) value |= uint32_t(key.words[word + 1]) << 16;
        if (value != 0 || !field.optional) line.number(field.name, value);
        word += field.words;
    }

    // Which bytes the named members state: the fields, and the text up to its NUL.
    std::vector<bool> covered(bytes.size(), false);
    size_t shownEnd = 0;  // the size a load of the named members alone gives
    bool hasText = false;
    size_t textEnd = 0;
    if (kind.textOffset >= 0 && bytes.size() > size_t(kind.textOffset)) {
        const uint8_t* start = bytes.data() + kind.textOffset;
        const void* nul = std::memchr(start, 0, bytes.size() - size_t(kind.textOffset));
        if (nul) {
            hasText = true;
            textEnd = size_t(static_cast<const uint8_t*>(nul) - bytes.data());
            Cover(covered, size_t(kind.textOffset), textEnd + 1);
            shownEnd = textEnd + 1;
        }
    }
    for (size_t i = 0; i < kind.fields.count; ++i) {
        const FieldDesc& field = kind.fields.items[i];
        if (FieldEnd(field) > bytes.size()) continue;
        Cover(covered, field.offset, FieldEnd(field));
        if (FieldEnd(field) > shownEnd) shownEnd = FieldEnd(field);
    }
    if (!UncoveredAllZero(covered, bytes.data())) {
        HexMember(line, bytes.data(), bytes.size());
    } else if (kind.size == 0 && bytes.size() != shownEnd) {
        line.number("size", int64_t(bytes.size()));
    }
    if (hasText) {
        const uint8_t* start = bytes.data() + kind.textOffset;
        line.text("text", Cp1252ToUtf8(start, textEnd - size_t(kind.textOffset)));
    }
    FieldMembers(line, kind.fields, bytes.data(), bytes.size());
    line.close();
}

}  // namespace

void AppendRecord(std::string& out, const RecordKey& key, const Bytes& bytes, bool raw) {
    const RecordKind* kind = FindRecordKindByTag(key.tag);
    if (!raw && kind && NamedFormFits(*kind, key, bytes))
        AppendNamed(out, *kind, key, bytes);
    else
        AppendRaw(out, key, bytes);
}

void AppendEntry(std::string& out, const uint8_t* entry, bool raw, bool stemFree) {
    JsonLine line(out);
    const int notes = EntryNoteCount(entry);
    if (raw || notes < 0 || notes > ENTRY_MAX_NOTES) {
        HexMember(line, entry, ENTRY_RECORD_SIZE);
        if (stemFree) line.member("stemFree") += "true";
        line.close();
        return;
    }
    const FieldList fields = EntryFieldList();
    std::vector<bool> covered(ENTRY_RECORD_SIZE, false);
    for (size_t i = 0; i < fields.count; ++i)
        Cover(covered, fields.items[i].offset, FieldEnd(fields.items[i]));
    Cover(covered, ENTRY_OFF_NOTE_COUNT, ENTRY_OFF_NOTE_COUNT + 2);
    Cover(covered, ENTRY_OFF_NOTES, ENTRY_OFF_NOTES + size_t(notes) * NOTE_RECORD_SIZE);
    Cover(covered, ENTRY_OFF_POSITION, ENTRY_OFF_POSITION + 4);  // the host's
    if (!UncoveredAllZero(covered, entry)) HexMember(line, entry, ENTRY_RECORD_SIZE);
    FieldMembers(line, fields, entry, ENTRY_RECORD_SIZE);
    if (stemFree) line.member("stemFree") += "true";

    std::string& list = line.member("notes");
    list += '[';
    for (int n = 0; n < notes; ++n) {
        if (n) list += ", ";
        JsonLine note(list);
        FieldMembers(note, NoteFieldList(), EntryNoteConst(entry, n), NOTE_RECORD_SIZE);
        note.close();
    }
    list += ']';
    line.close();
}

}  // namespace zhost
