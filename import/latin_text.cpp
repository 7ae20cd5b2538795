// LatinText: parser strings as 8-bit Latin-1 text, and the attribute helpers built on it.
#include <cstring>
#include <utility>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include "import/latin_text.h"
#include "import/score_reader.h"

namespace {

using xercesc::XMLFormatter;

// The Latin-1 transcoder writes this for a character it cannot represent; XML documents
// cannot contain it, so every one seen is a replacement.
constexpr int kTranscoderSubstitute = 0x1A;
constexpr char kLatinReplacement = '?';
constexpr XMLCh kUnrepresentable = 0xFFFD;

// Appends every chunk the formatter writes to a fixed buffer; what does not fit is dropped.
class LatinTextTarget : public xercesc::XMLFormatTarget {
public:
    ~LatinTextTarget() override {}
    void writeChars(const XMLByte* const bytes, const XMLSize_t count,
                    XMLFormatter* const) override {
        for (XMLSize_t i = 0; i < count && length < kLatinTextCapacity - 1; ++i)
            buffer[length++] =
                bytes[i] == kTranscoderSubstitute ? kLatinReplacement : (char)bytes[i];
        buffer[length] = '\0';
    }
    void clear() {
        length = 0;
        buffer[0] = '\0';
    }
    char buffer[kLatinTextCapacity] = {0};
    size_t length = 0;
};

struct LatinConverter {
    LatinTextTarget target;
    XMLFormatter formatter{"LATIN1", &target, XMLFormatter::NoEscapes, XMLFormatter::UnRep_Replace};
};

LatinConverter* gConverter = nullptr;

}  // namespace

void BeginLatinConversions() {
    if (gConverter != nullptr) return;
    try {
        gConverter = new LatinConverter();
    } catch (...) {
        gConverter = nullptr;  // each text then tries a converter of its own
    }
}

void EndLatinConversions() {
    delete gConverter;
    gConverter = nullptr;
}

namespace {

// Copies at most kLatinTextCapacity - 1 units of `text` (each gives at most one byte, so
// nothing that would fit is lost), turning a surrogate pair into one unrepresentable
// character so that it becomes one replacement, not two.
XMLSize_t PrepareSource(const XMLCh* text, XMLCh* source) {
    XMLSize_t n = 0;
    for (const XMLCh* p = text; *p != 0 && n < kLatinTextCapacity - 1; ++p) {
        if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            source[n++] = kUnrepresentable;
            ++p;
        } else {
            source[n++] = *p;
        }
    }
    source[n] = 0;
    return n;
}

// Converts `count` units of `source` into the converter's buffer; returns its length.
size_t Convert(LatinConverter& converter, const XMLCh* source, XMLSize_t count) {
    converter.target.clear();
    converter.formatter.formatBuf(source, count, XMLFormatter::NoEscapes,
                                  XMLFormatter::UnRep_Replace);
    return converter.target.length;
}

}  // namespace

char* LatinText::storage(size_t length) {
    text_ = length < kInlineSize ? inline_ : new char[length + 1];
    return text_;
}

LatinText::LatinText() : text_(nullptr) {}

namespace {

// Printable ASCII (and tab, line feed, return) is the same byte in Latin-1: such text, the
// whole of almost every document, is narrowed unit by unit instead of through the
// formatter. The length of the text, or -1 when it holds any other character.
long PlainAsciiLength(const XMLCh* text) {
    XMLSize_t n = 0;
    for (; text[n] != 0 && n < kLatinTextCapacity - 1; ++n) {
        XMLCh c = text[n];
        if (c >= 0x7F || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) return -1;
    }
    return (long)n;
}

}  // namespace

LatinText::LatinText(const XMLCh* text) : text_(nullptr) {
    if (text == nullptr || text[0] == 0) return;
    long ascii = PlainAsciiLength(text);
    if (ascii >= 0) {
        char* narrow = storage((size_t)ascii);
        for (long i = 0; i < ascii; ++i) narrow[i] = (char)text[i];
        narrow[ascii] = '\0';
        return;
    }
    XMLCh source[kLatinTextCapacity];
    XMLSize_t count = PrepareSource(text, source);
    if (gConverter != nullptr) {
        size_t length = Convert(*gConverter, source, count);
        memcpy(storage(length), gConverter->target.buffer, length + 1);
        return;
    }
    // Outside a parse: a converter of our own, inside its own library initialisation.
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        return;
    }
    try {
        LatinConverter local;
        size_t length = Convert(local, source, count);
        memcpy(storage(length), local.target.buffer, length + 1);
    } catch (...) {
        if (onHeap()) delete[] text_;
        text_ = nullptr;
    }
    xercesc::XMLPlatformUtils::Terminate();
}

LatinText::LatinText(LatinText&& other) noexcept : text_(nullptr) { *this = std::move(other); }

LatinText& LatinText::operator=(LatinText&& other) noexcept {
    if (this == &other) return *this;
    if (onHeap()) delete[] text_;
    text_ = nullptr;
    if (other.onHeap()) {
        text_ = other.text_;
    } else if (other.text_ != nullptr) {
        memcpy(inline_, other.inline_, kInlineSize);
        text_ = inline_;
    }
    other.text_ = nullptr;
    return *this;
}

LatinText::~LatinText() {
    if (onHeap()) delete[] text_;
}

bool LatinText::equals(const char* text) const {
    return text != nullptr && strcmp(c_str(), text) == 0;
}

namespace {

// --- attribute names ---------------------------------------------------------------------
// Handlers name attributes with 8-bit literals; the parser wants its own strings. Each name
// is converted once and kept, found again by a hash of its characters.
constexpr int kAttributeNameSize = 32;
constexpr int kAttributeNameSlots = 256;  // a power of two, well above the vocabulary's names

struct WideName {
    char name[kAttributeNameSize];
    XMLCh wide[kAttributeNameSize];
};
WideName gAttributeNames[kAttributeNameSlots];

unsigned HashName(const char* name) {
    unsigned hash = 2166136261u;
    for (const char* p = name; *p != '\0'; ++p) hash = (hash ^ (unsigned char)*p) * 16777619u;
    return hash;
}

// Latin-1 bytes are the first 256 code points: widening is the exact conversion.
bool Widen(const char* name, XMLCh* wide, size_t size) {
    size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i + 1 >= size) return false;
        wide[i] = (XMLCh)(unsigned char)name[i];
    }
    wide[i] = 0;
    return true;
}

// The parser string of `name`, or null when the name is too long to be an attribute of the
// vocabulary or the table is full (neither happens with the handlers' names).
const WideName* FindWideName(const char* name) {
    if (strlen(name) >= kAttributeNameSize) return nullptr;
    unsigned slot = HashName(name) & (kAttributeNameSlots - 1);
    for (int probe = 0; probe < kAttributeNameSlots; ++probe) {
        WideName& entry = gAttributeNames[slot];
        if (entry.name[0] == '\0') {
            strcpy(entry.name, name);
            Widen(name, entry.wide, kAttributeNameSize);
            return &entry;
        }
        if (strcmp(entry.name, name) == 0) return &entry;
        slot = (slot + 1) & (kAttributeNameSlots - 1);
    }
    return nullptr;
}

// The handlers pass string literals, so the same name nearly always comes at the same
// address: a small table keyed by the address answers before the text is hashed. A hit
// is checked against the text, so a name at a reused address is never taken for another.
// Room for several times the handlers' names, so that two literals seldom share a slot.
constexpr int kAttributeAddressBits = 10;
constexpr int kAttributeAddressSlots = 1 << kAttributeAddressBits;
struct NameAtAddress {
    const char* address;
    const WideName* name;
};
NameAtAddress gNamesByAddress[kAttributeAddressSlots];

// The names are a few letters long: comparing them here costs less than a call.
bool SameName(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b)
        if (*a == '\0') return true;
    return false;
}

// The table entry of `name`.
const WideName* WideNameOf(const char* name) {
    size_t slot = (size_t)(((uint64_t)(uintptr_t)name * 0x9E3779B97F4A7C15ull) >>
                           (64 - kAttributeAddressBits));
    NameAtAddress& seen = gNamesByAddress[slot];
    if (seen.address == name && SameName(seen.name->name, name)) return seen.name;
    const WideName* found = FindWideName(name);
    if (found == nullptr) return nullptr;
    seen.address = name;
    seen.name = found;
    return found;
}

// The value of attribute `name` from the parser's list, or null.
const XMLCh* AttributeValue(const xercesc::AttributeList& attributes, const char* name) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    const WideName* entry = WideNameOf(name);
    return entry != nullptr ? attributes.getValue(entry->wide) : nullptr;
}

// The number rule on 8-bit text and on parser strings alike: signs, digits and white space
// are ASCII, and any other character ends the number.
template <typename Char>
int32_t NumberOf(const Char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Digits beyond the 32-bit range stop growing the value instead of overflowing it.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > (int64_t)INT32_MAX + 1) value = (int64_t)INT32_MAX + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return (int32_t)value;
}

}  // namespace

int32_t TextNumber(const char* text) { return text != nullptr ? NumberOf(text) : 0; }

LatinText AttributeText(const xercesc::AttributeList& attributes, const char* name) {
    return LatinText(AttributeValue(attributes, name));
}

// Read from the parser string itself, without converting it.
int32_t AttributeNumber(const xercesc::AttributeList& attributes, const char* name) {
    const XMLCh* value = AttributeValue(attributes, name);
    return value != nullptr ? NumberOf(value) : 0;
}
