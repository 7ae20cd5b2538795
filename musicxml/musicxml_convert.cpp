/*
 * Chains the steps of each conversion, with a HostScore as the form between MusicXML and the host
 * document.
 */
#include "musicxml/musicxml_convert.h"

#include "musicxml/musicxml_reader.h"
#include "musicxml/musicxml_writer.h"

namespace zmusicxml {

bool MusicXmlToDocument(const std::string& path, const ReadLimits& limits,
                        zhost::Document* document, HostScore* score, LostReport* lost,
                        std::string* error) {
    pugi::xml_document doc;
    if (!LoadMusicXml(path, limits, &doc, error)) return false;
    // LoadMusicXml puts the path into its own messages; here it is added afterwards.
    if (!ReadMusicXml(doc, score, lost, error)) {
        *error = path + ": " + *error;
        return false;
    }
    // Storing comes last, so a refused file never reaches the document.
    StoreHostScore(*score, *document, lost);
    return true;
}

bool DocumentToMusicXml(const zhost::Document& document, const std::string& path,
                        std::string* error, const SymbolMeanings& meanings) {
    pugi::xml_document doc;
    WriteMusicXml(LoadHostScore(document), &doc, meanings);
    return SaveMusicXml(path, doc, error);
}

}  // namespace zmusicxml
