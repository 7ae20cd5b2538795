// The two conversions in one call each: a MusicXML file into a host document, and a host
// document into a MusicXML file.
#pragma once
#include <string>

#include "musicxml/host_score.h"
#include "musicxml/lost_report.h"
#include "musicxml/musicxml_file.h"
#include "musicxml/symbol_meanings.h"
#include "platform/document.h"

namespace zmusicxml {

// Fills an empty document from the file; `score` receives what was stored. False, with a
// one-line message and the document left empty, for a file that is refused.
bool MusicXmlToDocument(const std::string& path, const ReadLimits& limits,
                        zhost::Document* document, HostScore* score, LostReport* lost,
                        std::string* error);

// Writes the document as MusicXML (".mxl": compressed), its symbols meant as `meanings`
// says. False with a message when the file cannot be written.
bool DocumentToMusicXml(const zhost::Document& document, const std::string& path,
                        std::string* error, const SymbolMeanings& meanings = BridgeMeanings());

}  // namespace zmusicxml
