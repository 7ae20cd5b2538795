// STUB: the score reader, to be written.
#include <utility>
#include "import/score_reader.h"
#include "import/import_state.h"

int16_t currentMeasure = 0;
int16_t currentLayer = 0;
int32_t currentClef = 0;
int32_t currentKey = 0;

LatinText::LatinText() : text_(nullptr) {}
LatinText::LatinText(const XMLCh*) : text_(nullptr) {}
LatinText::LatinText(LatinText&& o) noexcept : text_(o.text_) { o.text_ = nullptr; }
LatinText& LatinText::operator=(LatinText&& o) noexcept { std::swap(text_, o.text_); return *this; }
LatinText::~LatinText() { delete[] text_; }
bool LatinText::equals(const char*) const { return false; }
LatinText AttributeText(const xercesc::AttributeList&, const char*) { return LatinText(); }
int32_t TextNumber(const char*) { return 0; }
int32_t AttributeNumber(const xercesc::AttributeList&, const char*) { return 0; }
void ReportNotImplemented(const char*, const char*, const char*) {}
ScoreReader::ScoreReader() {}
ScoreReader::~ScoreReader() {}
void ScoreReader::characters(const XMLCh*, const XMLSize_t) {}
void ScoreReader::endElement(const XMLCh*) {}
void ScoreReader::startElement(const XMLCh*, xercesc::AttributeList&) {}
void ScoreReader::warning(const xercesc::SAXParseException&) {}
void ScoreReader::error(const xercesc::SAXParseException&) {}
void ScoreReader::fatalError(const xercesc::SAXParseException&) {}
void ScoreReader::resetErrors() {}
bool ParseScoreDocument(const char*) { return false; }
