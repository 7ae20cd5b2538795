// The two floors the plug-ins are measured against, on the same bytes: a bare SAX1 parse
// with empty handlers of the part score documents (no importer on this parser can be
// faster), and writing the package's bytes with stdio (no exporter can be faster).
#pragma once
#include <string>
#include <vector>

namespace zbench {

struct FileBytes {
    std::string name;  // file name inside its folder
    std::string bytes;
};

// Reads every regular file of `folder` whose name passes `keep`.
std::vector<FileBytes> ReadFolder(const std::string& folder, bool (*keep)(const std::string& name));

// Seconds to parse each file with a SAXParser whose handlers do nothing (validation,
// namespaces and external DTDs off, as the importer sets them). False in *ok when a file
// did not parse.
double TimeEmptySaxParse(const std::vector<std::string>& paths, bool* ok);

// Seconds to write each file's bytes into `folder` with fopen("w+"), fwrite and fclose.
// `inPieces`: one fwrite per piece as a streaming writer emits them (a tag of a score
// document, a line of a log), the floor of a writer that cannot hold a document back;
// otherwise one fwrite per file.
double TimeStdioWrite(const std::vector<FileBytes>& files, const std::string& folder,
                      bool inPieces);

}  // namespace zbench
