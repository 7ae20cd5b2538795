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
#include <xercesc/util/XMLString.hpp>

#include "platform/cp1252.h"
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

// Parser text as host text: UTF-16 to UTF-8, then to Windows-1252 ("?" where it has no byte).
std::string HostText(const XMLCh* text, size_t length) {
    std::string utf8;
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            utf8 += (char)c;
        } else if (c < 0x800) {
            utf8 += (char)(0xC0 | (c >> 6));
            utf8 += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += (char)(0xE0 | (c >> 12));
            utf8 += (char)(0x80 | ((c >> 6) & 0x3F));
            utf8 += (char)(0x80 | (c & 0x3F));
        } else {
            utf8 += (char)(0xF0 | (c >> 18));
            utf8 += (char)(0x80 | ((c >> 12) & 0x3F));
            utf8 += (char)(0x80 | ((c >> 6) & 0x3F));
            utf8 += (char)(0x80 | (c & 0x3F));
        }
    }
    return Utf8ToCp1252(utf8);
}

// The elements that carry a mark: inside a figure or an anchorage, and of the measure.
const char* const kFigureMarks[] = {"marker",    "fermata",    "ornament",  "arpeggio",
                                    "fingering", "strings",    "mute",      "harmonic",
                                    "glasses",   "breath",     "piano",     "dynamictext",
                                    "text",      "annotation", "fretboard", "drum"};
const char* const kMeasureMarks[] = {"label", "jump"};
const size_t kMaxMarkText = 4095;  // the host's text buffer holds no more
// Marks kept for one figure, or for one measure outside its figures: far more than any score
// puts there, and a bound on what a document of nothing but marks can make the host keep.
const int kMaxMarksInPlace = 64;

bool IsOneOf(const std::string& name, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (name == list[i]) return true;
    return false;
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
        else if (element == "anchorage")
            inAnchorage_ = true;
        else if (IsOneOf(element, kFigureMarks, sizeof kFigureMarks / sizeof kFigureMarks[0]) ||
                 IsOneOf(element, kMeasureMarks, sizeof kMeasureMarks / sizeof kMeasureMarks[0]))
            startMark(element, attributes);
    }
    void endElement(const XMLCh* const name) override {
        std::string element = Text(name);
        if (element == "horizontal") inHorizontal_ = false;
        if (element == "note" || element == "rest" || element == "chord") {
            inFigure_ = false;
            figure_ = -1;
        }
        if (element == "anchorage") inAnchorage_ = false;
        if (openMark_ >= 0 && score() != nullptr && element == score()->marks[openMark_].element)
            openMark_ = -1;
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        PartScore* current = score();
        if (openMark_ < 0 || current == nullptr) return;
        std::string& text = current->marks[openMark_].text;
        if (text.size() < kMaxMarkText) text += HostText(chars, length);
        if (text.size() > kMaxMarkText) text.resize(kMaxMarkText);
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
        openMark_ = -1;
        measure_ = 0;
        measureId_ = 0;
    }

    // Measures count from 1 in each score; those past the host's largest number are skipped.
    void startMeasure(xercesc::AttributeList& attributes) {
        measureId_ = NumberAttribute(attributes, "ID");
        marksInMeasure_ = 0;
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
        inFigure_ = true;
        figure_ = -1;
        marksInFigure_ = 0;
        PartScore* current = score();
        if (current == nullptr || !frameExists()) return;
        FrameKey key = currentFrame();
        int& entries = scores_.entriesPerFrame[key];
        if (entries >= kMaxEntries) return;
        figure_ = (int)scores_.figures.size();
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

    // A mark keeps its attributes and text as host text: texts and chord names may hold
    // letters beyond ASCII.
    void startMark(const std::string& element, xercesc::AttributeList& attributes) {
        PartScore* current = score();
        if (current == nullptr) return;
        bool inFigure = inFigure_;
        int& inPlace = inFigure ? marksInFigure_ : marksInMeasure_;
        if (++inPlace > kMaxMarksInPlace) {
            current->marksLeftOut++;
            openMark_ = -1;
            return;
        }
        MarkRead mark;
        mark.element = element;
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            const XMLCh* name = attributes.getName(i);
            const XMLCh* value = attributes.getValue(i);
            mark.attributes.emplace_back(Text(name),
                                         HostText(value, xercesc::XMLString::stringLen(value)));
        }
        mark.figure = figure_;
        mark.inFigure = inFigure_;
        mark.anchorage = inAnchorage_;
        mark.measure = measure_;
        mark.measureId = measureId_;
        openMark_ = (int)current->marks.size();
        current->marks.push_back(std::move(mark));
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
    bool inAnchorage_ = false;
    bool inFigure_ = false;
    int figure_ = -1;    // the figure being read, when it was built
    int openMark_ = -1;  // the mark whose text is being read, in the current score
    int marksInFigure_ = 0, marksInMeasure_ = 0;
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
