// The score reader: one SAX parse of a score document, dispatching every start and end tag
// by element name to the handlers of import/element_handlers.h. Also the two helpers every
// handler uses: attribute access through LatinText, and the number rule.
#pragma once
#include <cstdint>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/DocumentHandler.hpp>
#include <xercesc/sax/ErrorHandler.hpp>

// Reads the score document at `path` into the host's document; false when the parser found
// errors in it.
bool ParseScoreDocument(const char* path);
// "not implemented\nelement: %s\nattribute: %s=%s", cut to 199 characters.
void ReportNotImplemented(const char* element, const char* attribute, const char* value);

constexpr int kLatinTextCapacity = 1024;  // a converted string holds at most 1023 bytes

// Why a figure (note, rest or chord) was not built.
enum FigureDrop {
    kDropLayerNumber,  // its layer's NUMBER is not 1 to 4, or absent (or none was read yet)
    kDropLayerFull,    // the host holds no more entries in its layer
    kFigureDropKinds
};

// A parser string converted to 8-bit Latin-1 text that it owns. Characters Latin-1 cannot
// represent are replaced; longer text is cut to 1023 bytes.
class LatinText {
public:
    LatinText();
    explicit LatinText(const XMLCh* text);
    LatinText(LatinText&& other) noexcept;
    LatinText& operator=(LatinText&& other) noexcept;
    LatinText(const LatinText&) = delete;
    LatinText& operator=(const LatinText&) = delete;
    ~LatinText();
    const char* c_str() const { return text_ ? text_ : ""; }
    bool equals(const char* text) const;
    bool empty() const { return c_str()[0] == '\0'; }

private:
    // Attribute values are mostly short: those live in the object itself, so converting one
    // allocates nothing.
    static constexpr size_t kInlineSize = 32;
    char* storage(size_t length);  // room for length bytes and the NUL
    bool onHeap() const { return text_ != nullptr && text_ != inline_; }
    char* text_;
    char inline_[kInlineSize];
};

// The value of attribute `name` (an absent attribute gives the empty text).
LatinText AttributeText(const xercesc::AttributeList& attributes, const char* name);
// Leading white space, optional sign, decimal digits up to the first other character; 0
// when there are none.
int32_t TextNumber(const char* text);
int32_t AttributeNumber(const xercesc::AttributeList& attributes, const char* name);

class ScoreReader : public xercesc::DocumentHandler, public xercesc::ErrorHandler {
public:
    ScoreReader();
    ~ScoreReader() override;

    // DocumentHandler
    void characters(const XMLCh* chars, const XMLSize_t length) override;
    void endDocument() override {}
    void endElement(const XMLCh* name) override;
    void ignorableWhitespace(const XMLCh*, const XMLSize_t) override {}
    void processingInstruction(const XMLCh*, const XMLCh*) override {}
    void resetDocument() override {}
    void setDocumentLocator(const xercesc::Locator*) override {}
    void startDocument() override {}
    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override;

    // ErrorHandler
    void warning(const xercesc::SAXParseException&) override;
    void error(const xercesc::SAXParseException&) override;
    void fatalError(const xercesc::SAXParseException&) override;
    void resetErrors() override;

    int32_t errorScore = 0;
    // The document's staff was refused (an unknown line count, or the host could not create
    // it): nothing more of the document is built, so that no other staff takes its music.
    bool staffRefused = false;
    // Figures not built, by why: one alert and one log line for each kind after the parse.
    struct DroppedFigures {
        int count;
        int16_t measure, layer;  // where the first of them was
    } dropped[kFigureDropKinds] = {};
    bool labelTextOpen = false;
    bool jumpTextOpen = false;
    bool textOpen = false;
    // DURATION text of the open chord; null outside a chord.
    LatinText* openChordDuration = nullptr;
};
