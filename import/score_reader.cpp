// The score reader: one SAX parse of a score document, every start and end tag dispatched
// by its element name. Character data has no effect.
#include "import/score_reader.h"
#include <cstring>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/DTDHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include "import/element_handlers.h"
#include "import/import_state.h"
#include "import/latin_text.h"
#include "import/name_index.h"
#include "import/parser_setup.h"
#include "import/score_source.h"
#include "import/shown_text.h"
#include "import/unbuilt_symbols.h"
#include "import/report_log.h"

namespace {

// A document that declares an entity is refused at the declaration; the limit stays as a
// second guard.
constexpr size_t kLoadingAlertSize = SHOWN_TEXT_SIZE(kImportPathSize) + 64;

// --- dispatch tables ---------------------------------------------------------------------
struct StartTag {
    const char* name;
    StartHandler handler;
};

// In this order: a name's first entry is the one called.
constexpr StartTag kStartTags[] = {
    {"bracket", StartBracket},
    {"score", StartScore},
    {"midiinfo", StartMidiInfo},
    {"mididynmap", StartMidiDynMap},
    {"measure", StartMeasure},
    {"barline", StartBarline},
    {"justification", StartJustification},
    {"label", StartLabel},
    {"jump", StartJump},
    {"header", StartHeader},
    {"clef", StartClef},
    {"keysignature", StartKeySignature},
    {"timesignature", StartTimeSignature},
    {"beatscan", StartBeatScan},
    {"metronome", StartMetronome},
    {"layer", StartLayer},
    {"note", StartNote},
    {"rest", StartRest},
    {"beam", StartBeam},
    {"chord", StartChord},
    {"chordnote", StartChordNote},
    {"changeclef", StartChangeClef},
    {"changekeysignature", StartChangeKeySignature},
    {"anchorage", StartAnchorage},
    {"repetition", StartRepetition},
    {"horizontal", StartHorizontal},
    {"address", StartAddress},
    {"accidental", StartAccidental},
    {"augmentation", StartAugmentation},
    {"userspacing", StartUserSpacing},
    {"ornament", StartOrnament},
    {"arpeggio", StartArpeggio},
    {"text", StartText},
    {"annotation", StartAnnotation},
    {"fingering", StartFingering},
    {"strings", StartStrings},
    {"mute", StartMute},
    {"harmonic", StartHarmonic},
    {"fretboard", StartFretboard},
    {"fermata", StartFermata},
    {"dynamictext", StartDynamicText},
    {"glasses", StartGlasses},
    {"breath", StartBreath},
    {"piano", StartPiano},
    {"drum", StartDrum},
    {"marker", StartMarker},
};

using EndHandler = void (*)(ScoreReader& reader);

void EndLabel(ScoreReader& reader) { reader.labelTextOpen = false; }
void EndJump(ScoreReader& reader) { reader.jumpTextOpen = false; }
void EndText(ScoreReader& reader) { reader.textOpen = false; }

struct EndTag {
    const char* name;
    EndHandler handler;  // null: the end tag has no effect
};

constexpr EndTag kEndTags[] = {
    {"score", EndScore},    {"measure", nullptr},    {"layer", nullptr},
    {"label", EndLabel},    {"jump", EndJump},       {"note", nullptr},
    {"rest", nullptr},      {"beam", nullptr},       {"chordnote", nullptr},
    {"chord", EndChord},    {"changeclef", nullptr}, {"changekeysignature", nullptr},
    {"anchorage", nullptr}, {"repetition", nullptr}, {"horizontal", nullptr},
    {"text", EndText},      {"annotation", nullptr},
};

NameIndex gStartIndex;
NameIndex gEndIndex;
bool gIndexesBuilt = false;

// The element names are converted to parser strings once per process.
void BuildIndexes() {
    if (gIndexesBuilt) return;
    NameIndexClear(&gStartIndex);
    for (const StartTag& tag : kStartTags) NameIndexAdd(&gStartIndex, tag.name);
    NameIndexClear(&gEndIndex);
    for (const EndTag& tag : kEndTags) NameIndexAdd(&gEndIndex, tag.name);
    gIndexesBuilt = true;
}

}  // namespace

// --- the reader ----------------------------------------------------------------------------
ScoreReader::ScoreReader() { BuildIndexes(); }

// A document that ends inside a chord leaves its duration text behind.
ScoreReader::~ScoreReader() { delete openChordDuration; }

void ScoreReader::startElement(const XMLCh* name, xercesc::AttributeList& attributes) {
    int entry = NameIndexFind(&gStartIndex, name);
    if (entry < 0) return;
    // After a refused staff only another score element is read.
    if (staffRefused && kStartTags[entry].handler != StartScore) return;
    kStartTags[entry].handler(*this, attributes);
}

void ScoreReader::endElement(const XMLCh* name) {
    int entry = NameIndexFind(&gEndIndex, name);
    if (entry >= 0 && kEndTags[entry].handler != nullptr) kEndTags[entry].handler(*this);
}

void ScoreReader::characters(const XMLCh* chars, const XMLSize_t length) {
    if (!labelTextOpen && !jumpTextOpen && !textOpen) return;
    // The text inside a label, jump or text element is converted and dropped: no handler
    // uses it. The chunk is not terminated, so it is copied first (cut like any text).
    XMLCh chunk[kLatinTextCapacity];
    XMLSize_t count = length < kLatinTextCapacity - 1 ? length : kLatinTextCapacity - 1;
    memcpy(chunk, chars, count * sizeof(XMLCh));
    chunk[count] = 0;
    LatinText dropped(chunk);
}

void ScoreReader::warning(const xercesc::SAXParseException&) { errorScore += 1; }
void ScoreReader::error(const xercesc::SAXParseException&) { errorScore += 2; }
void ScoreReader::fatalError(const xercesc::SAXParseException&) {
    ShowAlertText("Fatal error! ");
    errorScore += 10;
}
void ScoreReader::resetErrors() { errorScore = 0; }

namespace {

// --- the parser ----------------------------------------------------------------------------
// Thrown out of the parse when the document declares an entity.
struct EntityDeclared {};

// The library's SAX parser, told of every declaration of the document's type: an entity
// declaration, internal or external, general or parameter, ends the parse. The format needs
// no entities, and an entity's size is not limited, only how often it is expanded.
//
// A document may name an external DTD, which is never read. A reference to an entity
// declared there would then silently expand to nothing; the parser is told the document has
// no DTD it can use, so that such a reference is the fatal error it is in a document without
// one.
class ScoreParser : public xercesc::SAXParser {
public:
    ScoreParser() { setDTDHandler(&declarations_); }
    ~ScoreParser() override { setDTDHandler(nullptr); }
    void entityDecl(const xercesc::DTDEntityDecl&, const bool, const bool) override {
        throw EntityDeclared();
    }
    void doctypeDecl(const xercesc::DTDElementDecl& root, const XMLCh* const publicId,
                     const XMLCh* const systemId, const bool hasIntSubset,
                     const bool hasExtSubset) override {
        SAXParser::doctypeDecl(root, publicId, systemId, hasIntSubset, hasExtSubset);
        // The scanner is the parser's own; only its view of the document's DTD changes.
        const_cast<xercesc::XMLScanner&>(getScanner()).setHasNoDTD(true);
    }

private:
    // The parser passes the document's type declarations on only while it has a handler for
    // them; this one wants nothing of them.
    class NoDeclarations : public xercesc::DTDHandler {
    public:
        void notationDecl(const XMLCh*, const XMLCh*, const XMLCh*) override {}
        void unparsedEntityDecl(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*) override {}
        void resetDocType() override {}
    };
    NoDeclarations declarations_;
};

// --- one parse -----------------------------------------------------------------------------
// Reads `path` from the file system, or the `size` bytes at `data` when data is not null.
bool ParseScore(const char* path, const char* data, size_t size) {
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        ShowAlertText("Error during initialization! ");
        return false;
    }
    BeginLatinConversions();
    int32_t errorScore = 0;
    {
        ScoreParser parser;
        xercesc::SecurityManager security;
        ScoreReader* reader = new ScoreReader();
        SetUpScoreParser(&parser, &security, reader, reader);
        try {
            if (data != nullptr) {
                xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(data), size,
                                                  path);
                parser.parse(source);
            } else {
                ScoreFileSource source(path);
                parser.parse(source);
            }
        } catch (...) {
            // The parser reports its own failures as fatal errors; anything thrown (an entity
            // declared, memory exhausted, a handler's failure) ends this document the same way.
            ShowAlertText("Fatal error! ");
            reader->errorScore += 10;
        }
        ReportDroppedFigures(*reader);
        errorScore = reader->errorScore;
        if (errorScore > 0) {
            char shown[SHOWN_TEXT_SIZE(kImportPathSize)];
            char alert[kLoadingAlertSize];
            snprintf(alert, sizeof alert, "%s%s%s",
                     "Error loading XML file: ", ShownText(path, shown, sizeof shown), " Load XML");
            ShowAlertText(alert);
        }
        parser.setDocumentHandler(nullptr);
        parser.setErrorHandler(nullptr);
        delete reader;
    }
    EndLatinConversions();
    xercesc::XMLPlatformUtils::Terminate();
    return errorScore == 0;
}

}  // namespace

bool ParseScoreDocument(const char* path) { return ParseScore(path, nullptr, 0); }

bool ParseScoreMemory(const char* data, size_t size, const char* name) {
    return ParseScore(name != nullptr ? name : "", data != nullptr ? data : "", size);
}
