#include "platform/part_score_reader.h"

#include <cstdio>
#include <cstring>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/DTDHandler.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include "platform/regular_file.h"

namespace zhost {

namespace {

// A score document declares no entities: room for a few, not for an expansion bomb.
const unsigned kEntityExpansionLimit = 1000;
const int kMaxNotes = 12;        // the host keeps at most 12 notes in an entry
const int kMaxEntries = 0x7FFF;  // and a 16-bit count of entries in a frame
const int kMaxMeasure = 0x7FFF;  // the host numbers measures with 16-bit values
const size_t kMaxFileBytes = (size_t)1 << 30;

// Parser text as 8-bit text: the names and values read here are plain ASCII words and
// numbers, so anything else becomes "?".
std::string Text(const XMLCh* text) {
    std::string out;
    if (text == nullptr) return out;
    for (; *text != 0; ++text) out += *text < 0x80 ? (char)*text : '?';
    return out;
}

std::string Attribute(xercesc::AttributeList& attributes, const char* name) {
    XMLCh wide[32];
    size_t i = 0;
    for (; name[i] != '\0' && i + 1 < sizeof wide / sizeof wide[0]; ++i) wide[i] = (XMLCh)name[i];
    wide[i] = 0;
    return Text(attributes.getValue(wide));
}

// The importer's number rule: leading blanks, a sign, digits up to the first other character;
// 0 without digits. Kept to 16 bits, as the importer keeps IDs and heights.
int Number(const std::string& text) {
    size_t at = 0;
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (value < 1000000) value = value * 10 + (text[at] - '0');
    return (int16_t)(negative ? -value : value);
}

int NumberAttribute(xercesc::AttributeList& attributes, const char* name) {
    return Number(Attribute(attributes, name));
}

class Reader : public xercesc::HandlerBase {
public:
    Reader(PartScores& scores, PartDocument& document, int& layer)
        : scores_(scores), document_(document), layer_(layer) {}

    void startElement(const XMLCh* const name, xercesc::AttributeList& attributes) override {
        std::string element = Text(name);
        if (element == "score")
            startScore(attributes);
        else if (element == "measure")
            startMeasure(attributes);
        else if (element == "layer")
            layer_ = NumberAttribute(attributes, "NUMBER");
        else if (element == "note" || element == "rest" || element == "chord")
            startFigure(element, attributes);
        else if (element == "chordnote")
            startChordNote(attributes);
        else if (element == "horizontal")
            startHorizontal(attributes);
        else if (element == "address")
            startAddress(attributes);
    }
    void endElement(const XMLCh* const name) override {
        if (Text(name) == "horizontal") inHorizontal_ = false;
    }
    void fatalError(const xercesc::SAXParseException& e) override {
        if (!document_.error.empty()) return;
        char where[64];
        snprintf(where, sizeof where, " (line %llu, column %llu)",
                 (unsigned long long)e.getLineNumber(), (unsigned long long)e.getColumnNumber());
        document_.error = "not well-formed XML" + std::string(where) + ": " + Text(e.getMessage());
    }

private:
    PartScore* score() { return document_.scores.empty() ? nullptr : &document_.scores.back(); }

    // The importer builds a staff for every score element (one of a line count it has no
    // staff for with five lines), so each score takes the next slot.
    void startScore(xercesc::AttributeList& attributes) {
        PartScore score;
        score.scoreId = NumberAttribute(attributes, "ID");
        score.slot = ++scores_.staves;
        document_.scores.push_back(score);
        measure_ = 0;
        measureId_ = 0;
    }

    // Measures count from 1 in each score; those past the host's largest number are skipped.
    void startMeasure(xercesc::AttributeList& attributes) {
        measureId_ = NumberAttribute(attributes, "ID");
        if (measure_ >= kMaxMeasure || measure_ < 0) {
            measure_ = -1;
            return;
        }
        ++measure_;
    }

    FrameKey currentFrame() const {
        int slot = scores_.staves;
        return FrameKey(slot, measure_, layer_);
    }
    bool frameExists() const {
        return scores_.staves > 0 && measure_ >= 1 && layer_ >= 1 && layer_ <= 4;
    }

    void startFigure(const std::string& element, xercesc::AttributeList& attributes) {
        PartScore* current = score();
        if (current == nullptr || !frameExists()) return;
        FrameKey key = currentFrame();
        int& entries = scores_.entriesPerFrame[key];
        if (entries >= kMaxEntries) return;
        BuiltFigure figure;
        figure.frame = key;
        figure.entryIndex = entries++;
        figure.measureId = measureId_;
        figure.layer = layer_;
        figure.figureId = NumberAttribute(attributes, "ID");
        figure.rest = element == "rest";
        figure.chord = element == "chord";
        figure.small = Attribute(attributes, "SIZE") == "SMALL";
        figure.graced = Attribute(attributes, "STATUS") == "GRACED";
        if (!figure.chord)
            figure.notes.push_back(BuiltNote{0, NumberAttribute(attributes, "HEIGHT")});
        scores_.lastFigure[key] = (int)scores_.figures.size();
        current->figures.push_back((int)scores_.figures.size());
        scores_.figures.push_back(figure);
    }

    // A chord note goes to the last entry of its frame, whichever figure built it.
    void startChordNote(xercesc::AttributeList& attributes) {
        if (!frameExists()) return;
        auto last = scores_.lastFigure.find(currentFrame());
        if (last == scores_.lastFigure.end()) return;
        BuiltFigure& figure = scores_.figures[last->second];
        if ((int)figure.notes.size() >= kMaxNotes) return;
        figure.notes.push_back(
            BuiltNote{NumberAttribute(attributes, "ID"), NumberAttribute(attributes, "HEIGHT")});
    }

    void startHorizontal(xercesc::AttributeList& attributes) {
        PartScore* current = score();
        if (current == nullptr) return;
        HorizontalRead horizontal;
        horizontal.id = NumberAttribute(attributes, "ID");
        horizontal.type = Attribute(attributes, "TYPE");
        horizontal.upDown = Attribute(attributes, "UPDOWN");
        horizontal.tupleNumber = Attribute(attributes, "TUPLENUMBER");
        horizontal.tupleLine = Attribute(attributes, "TUPLELINE");
        current->horizontals.push_back(horizontal);
        inHorizontal_ = true;
    }

    void startAddress(xercesc::AttributeList& attributes) {
        PartScore* current = score();
        if (current == nullptr || !inHorizontal_ || current->horizontals.empty()) return;
        Address address;
        address.measure = NumberAttribute(attributes, "MEASURE");
        address.layer = NumberAttribute(attributes, "LAYER");
        address.figure = NumberAttribute(attributes, "FIGURE");
        address.chordNote = NumberAttribute(attributes, "CHORD.OR.BEAM");
        current->horizontals.back().addresses.push_back(address);
    }

    PartScores& scores_;
    PartDocument& document_;
    int& layer_;  // the importer keeps its layer from one document to the next
    int measure_ = 0;
    int measureId_ = 0;
    bool inHorizontal_ = false;
};

// Thrown out of the parse when the document declares an entity.
struct EntityDeclared {};

// The parser, told of the document type's declarations: like the importer, which builds
// nothing of a document that declares an entity, this reads none (one large entity used
// many times would fill the memory).
class PartParser : public xercesc::SAXParser {
public:
    PartParser() { setDTDHandler(&declarations_); }
    ~PartParser() override { setDTDHandler(nullptr); }
    void entityDecl(const xercesc::DTDEntityDecl&, const bool, const bool) override {
        throw EntityDeclared();
    }

private:
    // The parser passes declarations on only while it has a handler for them.
    class NoDeclarations : public xercesc::DTDHandler {
    public:
        void notationDecl(const XMLCh*, const XMLCh*, const XMLCh*) override {}
        void unparsedEntityDecl(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*) override {}
        void resetDocType() override {}
    };
    NoDeclarations declarations_;
};

void ReadOne(const std::string& path, PartScores& scores, int& layer) {
    scores.documents.push_back(PartDocument{path, {}, ""});
    PartDocument& document = scores.documents.back();
    std::string bytes, problem;
    if (!ReadRegularFile(path, kMaxFileBytes, &bytes, &problem)) {
        document.error = problem;
        return;
    }

    PartParser parser;
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    Reader reader(scores, document, layer);
    parser.setDocumentHandler(&reader);
    parser.setErrorHandler(&reader);
    parser.setValidationScheme(xercesc::SAXParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    // Nothing but the document itself is ever read: no external DTD, and an external entity
    // is an error instead of a file or URL to open.
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setSecurityManager(&security);
    try {
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()),
                                          bytes.size(), "part score");
        parser.parse(source);
    } catch (const EntityDeclared&) {
        document.error = "declares an entity: not read";
    } catch (const xercesc::XMLException& e) {
        if (document.error.empty()) document.error = "not read: " + Text(e.getMessage());
    } catch (...) {
        if (document.error.empty()) document.error = "not read to its end";
    }
    parser.setDocumentHandler(nullptr);
    parser.setErrorHandler(nullptr);
}

}  // namespace

PartScores ReadPartScores(const std::vector<std::string>& paths) {
    PartScores scores;
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        for (const std::string& path : paths)
            scores.documents.push_back(PartDocument{path, {}, "the XML library cannot be set up"});
        return scores;
    }
    int layer = 0;
    for (const std::string& path : paths) ReadOne(path, scores, layer);
    xercesc::XMLPlatformUtils::Terminate();
    return scores;
}

}  // namespace zhost
