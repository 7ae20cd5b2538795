// Fuzz target: the MusicXML reader (plain and compressed) must refuse or accept any input
// without crashing or hanging, and what it accepts must store as a document and write out
// as MusicXML again.
#include <cstddef>
#include <cstdint>

#include "musicxml/musicxml_file.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/musicxml_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zmusicxml::ReadLimits limits;
    limits.xmlBytes = 1 << 20;
    pugi::xml_document doc;
    std::string error;
    if (!zmusicxml::ParseMusicXml(reinterpret_cast<const char*>(data), size, limits, &doc, &error))
        return 0;
    zmusicxml::HostScore score;
    zmusicxml::LostReport lost;
    if (!zmusicxml::ReadMusicXml(doc, &score, &lost, &error)) return 0;
    zhost::Document document;
    zmusicxml::StoreHostScore(score, document);
    pugi::xml_document out;
    zmusicxml::WriteMusicXml(zmusicxml::LoadHostScore(document), &out);
    return 0;
}
