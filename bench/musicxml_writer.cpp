/*
 * Builds the synthetic score in memory and converts it to MusicXML, reporting only success or
 * failure and dropping the error text.
 */
#include "bench/musicxml_writer.h"

#include "bench/score_document.h"
#include "musicxml/musicxml_convert.h"

namespace zbench {

bool WriteMusicXml(const ScoreSize& size, const std::string& path) {
    zhost::Document document;
    BuildScoreDocument(size, document);
    std::string error;
    return zmusicxml::DocumentToMusicXml(document, path, &error);
}

}  // namespace zbench
