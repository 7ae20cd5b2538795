// `zorve from-musicxml` and `zorve to-musicxml`: a MusicXML score into a document file (with
// the mapping table the exporter needs beside it), and a document file into MusicXML.
#include <cstdio>

#include "cli/commands.h"
#include "cli/mapping_table_file.h"
#include "cli/document_io.h"
#include "cli/file_roles.h"
#include "musicxml/mapping_table_text.h"
#include "musicxml/musicxml_convert.h"
#include "platform/mapping_table_lines.h"
#include "platform/regular_file.h"
#include "platform/shown_text.h"

namespace zcli {

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int RunFromMusicXml(const FromMusicXmlOptions& options) {
    std::string clash = OutputClash({{"the score", options.input}},
                                    {{"--save", options.save}, {"--lost", options.lost}});
    if (!clash.empty()) return Fail(2, clash + "; nothing was written");
    zhost::Document document;
    zmusicxml::HostScore score;
    zmusicxml::LostReport lost;
    std::string error;
    if (!zmusicxml::MusicXmlToDocument(options.input, zmusicxml::ReadLimits(), &document, &score,
                                       &lost, &error)) {
        // A document file is not read here: the message names the commands that read one.
        if (KindOfFile(options.input) == FileKind::DocumentFile)
            error += "; " + WhatReads(FileKind::DocumentFile);
        return Fail(2, error + "; nothing was written");
    }
    if (!options.quiet) fputs(lost.text().c_str(), stderr);
    if (!SaveDocument(options.save, document, options.raw, &error)) return Fail(1, error);
    std::string note;
    if (!WriteTableBeside(options.save, zmusicxml::MappingTableText(score), &note, &error))
        return Fail(1, error);
    if (!note.empty()) fprintf(stderr, "zorve: warning: %s\n", zhost::TerminalText(note).c_str());
    std::string problem;
    if (!options.lost.empty() &&
        !zhost::ReplaceFile(options.lost, lost.json(), &problem, zhost::MissingFolder::Refuse))
        return Fail(1, options.lost + ": " + problem);
    return 0;
}

int RunToMusicXml(const ToMusicXmlOptions& options) {
    std::string clash = OutputClash({{"the document", options.document}}, {{"--out", options.out}});
    if (!clash.empty()) return Fail(2, clash + "; nothing was written");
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
