// zorve-gen: writes a synthetic score of S staves and M measures as a host document file,
// optionally with the mapping table that matches its symbols and the same notes as a
// MusicXML file.
//
//   zorve-gen --staves 8 --measures 1000 --out score.json --table ExportZORVEXML.tab
//   zorve-gen --measures 1000 --out score.json --musicxml score.musicxml
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "bench/musicxml_writer.h"
#include "bench/score_document.h"
#include "platform/document_file.h"

int main(int argc, char** argv) {
    CLI::App app{"zorve-gen: writes a synthetic score as a host document file"};
    app.name("zorve-gen");
    zbench::ScoreSize size;
    std::string out, musicxml, table;
    bool raw = false;
    app.add_option("--staves", size.staves, "number of staves")->check(CLI::Range(1, 1000));
    app.add_option("--measures", size.measures, "number of measures")->check(CLI::Range(1, 32767));
    app.add_option("--seed", size.seed, "seed of the music (the same seed writes the same score)");
    app.add_option("--out", out, "the document file to write")->type_name("DOC.json");
    app.add_option("--musicxml", musicxml, "also write the same notes as MusicXML")
        ->type_name("FILE");
    app.add_option("--table", table, "also write the matching mapping table")->type_name("FILE");
    app.add_flag("--raw", raw, "write every record and entry in raw form");
    CLI11_PARSE(app, argc, argv);
    if (out.empty() && musicxml.empty() && table.empty()) {
        fprintf(stderr, "zorve-gen: nothing to write: give --out, --musicxml or --table\n");
        return 2;
    }

    if (!out.empty()) {
        zhost::Document document;
        zbench::BuildScoreDocument(size, document);
        std::string error;
        if (!zhost::SaveDocumentFile(out, document, raw, &error)) {
            fprintf(stderr, "zorve-gen: %s: %s\n", out.c_str(), error.c_str());
            return 1;
        }
    }
    if (!musicxml.empty() && !zbench::WriteMusicXml(size, musicxml)) {
        fprintf(stderr, "zorve-gen: %s: cannot write the file\n", musicxml.c_str());
        return 1;
    }
    if (!table.empty()) {
        std::ofstream file(table, std::ios::binary);
        file << zbench::MappingTableText();
        if (!file.good()) {
            fprintf(stderr, "zorve-gen: %s: cannot write the file\n", table.c_str());
            return 1;
        }
    }
    return 0;
}
