// `zorve from-musicxml` and `zorve to-musicxml`: a MusicXML score into a document file (with
// the mapping table the exporter needs beside it), and a document file into MusicXML.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/commands.h"
#include "platform/mapping_table_lines.h"
#include "cli/document_io.h"
#include "musicxml/mapping_table_text.h"
#include "musicxml/musicxml_convert.h"

namespace zcli {

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Written beside its place and renamed over it, so that a link there is replaced, never
// followed.
bool WriteFileSafely(const std::string& path, const std::string& text, std::string* error) {
    std::string temporary = path + ".partial";
    unlink(temporary.c_str());
    FILE* out = fopen(temporary.c_str(), "wbx");
    bool ok = out != nullptr && fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != nullptr) ok = fclose(out) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        *error = "cannot write " + path + ": " + strerror(errno);
        unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace

int RunFromMusicXml(const FromMusicXmlOptions& options) {
    zhost::Document document;
    zmusicxml::HostScore score;
    zmusicxml::LostReport lost;
    std::string error;
    if (!zmusicxml::MusicXmlToDocument(options.input, zmusicxml::ReadLimits(), &document, &score,
                                       &lost, &error))
        return Fail(2, error + "; nothing was written");
    if (!options.quiet) fputs(lost.text().c_str(), stderr);
    if (!SaveDocument(options.save, document, options.raw, &error)) return Fail(1, error);
    std::string table = FolderOf(options.save) + "/" + zmusicxml::kMappingTableName;
    if (!WriteFileSafely(table, zmusicxml::MappingTableText(score), &error)) return Fail(1, error);
    if (!options.lost.empty() && !WriteFileSafely(options.lost, lost.json(), &error))
        return Fail(1, error);
    return 0;
}

int RunToMusicXml(const ToMusicXmlOptions& options) {
    zhost::Document document;
    std::string error;
    if (!LoadDocument(options.document, &document, &error)) return Fail(2, error);
    // The mapping table beside the document says what its articulations and dynamics are.
    zmusicxml::SymbolMeanings meanings = zmusicxml::BridgeMeanings();
    std::string table = FolderOf(options.document) + "/" + zmusicxml::kMappingTableName;
    std::string text = zhost::ReadMappingTable(table);
    if (!text.empty()) meanings = zmusicxml::MeaningsOfTable(text);
    if (!zmusicxml::DocumentToMusicXml(document, options.out, &error, meanings))
        return Fail(1, error);
    return 0;
}

}  // namespace zcli
