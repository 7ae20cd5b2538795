// LatinText: parser strings as 8-bit Latin-1 text, and the attribute helpers built on it.
#include <cctype>
#include <cstring>
#include <utility>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include "import/latin_text.h"
#include "import/score_reader.h"

using xercesc::XMLFormatter;

// The Latin-1 transcoder writes this for a character it cannot represent; XML documents
// cannot contain it, so every one seen is a replacement.
#define TRANSCODER_SUBSTITUTE 0x1A
#define LATIN_REPLACEMENT '?'
#define UNREPRESENTABLE 0xFFFD

// Appends every chunk the formatter writes to a fixed buffer; what does not fit is dropped.
class LatinTextTarget : public xercesc::XMLFormatTarget {
public:
    ~LatinTextTarget() override {}
    void writeChars(const XMLByte* const bytes, const XMLSize_t count,
                    XMLFormatter* const) override {
        for (XMLSize_t i = 0; i < count && length < LATIN_TEXT_CAPACITY - 1; ++i)
            buffer[length++] = bytes[i] == TRANSCODER_SUBSTITUTE ? LATIN_REPLACEMENT : (char)bytes[i];
        buffer[length] = '\0';
    }
    void clear() {
        length = 0;
        buffer[0] = '\0';
    }
    char buffer[LATIN_TEXT_CAPACITY] = {0};
    size_t length = 0;
};

struct LatinConverter {
    LatinTextTarget target;
    XMLFormatter formatter{"LATIN1", &target, XMLFormatter::NoEscapes, XMLFormatter::UnRep_Replace};
};

static LatinConverter* gConverter = nullptr;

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

// Copies at most LATIN_TEXT_CAPACITY - 1 units of `text` (each gives at most one byte, so
// nothing that would fit is lost), turning a surrogate pair into one unrepresentable
// character so that it becomes one replacement, not two.
static XMLSize_t PrepareSource(const XMLCh* text, XMLCh* source) {
    XMLSize_t n = 0;
    for (const XMLCh* p = text; *p != 0 && n < LATIN_TEXT_CAPACITY - 1; ++p) {
        if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            source[n++] = UNREPRESENTABLE;
            ++p;
        } else {
            source[n++] = *p;
        }
    }
    source[n] = 0;
    return n;
}

// Converts `count` units of `source` and returns the result as a new heap string.
static char* ConvertToHeap(LatinConverter& converter, const XMLCh* source, XMLSize_t count) {
    converter.target.clear();
    converter.formatter.formatBuf(source, count, XMLFormatter::NoEscapes,
                                  XMLFormatter::UnRep_Replace);
    char* text = new char[converter.target.length + 1];
    memcpy(text, converter.target.buffer, converter.target.length + 1);
    return text;
}

LatinText::LatinText() : text_(nullptr) {}

// Printable ASCII (and tab, line feed, return) is the same byte in Latin-1: such text, the
// whole of almost every document, is narrowed unit by unit instead of through the
// formatter. False, with nothing written, for any other text.
static bool NarrowPlainAscii(const XMLCh* text, char** out) {
    XMLSize_t n = 0;
    for (; text[n] != 0 && n < LATIN_TEXT_CAPACITY - 1; ++n) {
        XMLCh c = text[n];
        if (c >= 0x7F || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) return false;
    }
    char* narrow = new char[n + 1];
    for (XMLSize_t i = 0; i < n; ++i) narrow[i] = (char)text[i];
    narrow[n] = '\0';
    *out = narrow;
    return true;
}

LatinText::LatinText(const XMLCh* text) : text_(nullptr) {
    if (text == nullptr || text[0] == 0) return;
    if (NarrowPlainAscii(text, &text_)) return;
    XMLCh source[LATIN_TEXT_CAPACITY];
    XMLSize_t count = PrepareSource(text, source);
    if (gConverter != nullptr) {
        text_ = ConvertToHeap(*gConverter, source, count);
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
        text_ = ConvertToHeap(local, source, count);
    } catch (...) {
        text_ = nullptr;
    }
    xercesc::XMLPlatformUtils::Terminate();
}

LatinText::LatinText(LatinText&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }

LatinText& LatinText::operator=(LatinText&& other) noexcept {
    if (this != &other) {
        delete[] text_;
        text_ = other.text_;
        other.text_ = nullptr;
    }
    return *this;
}

LatinText::~LatinText() { delete[] text_; }

bool LatinText::equals(const char* text) const {
    return text != nullptr && strcmp(c_str(), text) == 0;
}

// --- attribute names ---------------------------------------------------------------------
// Handlers name attributes with 8-bit literals; the parser wants its own strings. Each name
// is converted once and kept, found again by a hash of its characters.
#define ATTRIBUTE_NAME_SIZE 32
#define ATTRIBUTE_NAME_SLOTS 256  // a power of two, well above the vocabulary's names

struct WideName {
    char name[ATTRIBUTE_NAME_SIZE];
    XMLCh wide[ATTRIBUTE_NAME_SIZE];
};
static WideName gAttributeNames[ATTRIBUTE_NAME_SLOTS];

static unsigned HashName(const char* name) {
    unsigned hash = 2166136261u;
    for (const char* p = name; *p != '\0'; ++p) hash = (hash ^ (unsigned char)*p) * 16777619u;
    return hash;
}

// Latin-1 bytes are the first 256 code points: widening is the exact conversion.
static bool Widen(const char* name, XMLCh* wide, size_t size) {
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
static const XMLCh* WideAttributeName(const char* name) {
    if (strlen(name) >= ATTRIBUTE_NAME_SIZE) return nullptr;
    unsigned slot = HashName(name) & (ATTRIBUTE_NAME_SLOTS - 1);
    for (int probe = 0; probe < ATTRIBUTE_NAME_SLOTS; ++probe) {
        WideName& entry = gAttributeNames[slot];
        if (entry.name[0] == '\0') {
            strcpy(entry.name, name);
            Widen(name, entry.wide, ATTRIBUTE_NAME_SIZE);
            return entry.wide;
        }
        if (strcmp(entry.name, name) == 0) return entry.wide;
        slot = (slot + 1) & (ATTRIBUTE_NAME_SLOTS - 1);
    }
    return nullptr;
}

LatinText AttributeText(const xercesc::AttributeList& attributes, const char* name) {
    if (name == nullptr || name[0] == '\0') return LatinText();
    const XMLCh* wide = WideAttributeName(name);
    if (wide == nullptr) return LatinText();
    return LatinText(attributes.getValue(wide));
}

int32_t TextNumber(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (isspace((unsigned char)*p)) ++p;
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

int32_t AttributeNumber(const xercesc::AttributeList& attributes, const char* name) {
    return TextNumber(AttributeText(attributes, name).c_str());
}
