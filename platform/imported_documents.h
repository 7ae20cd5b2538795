// Which score documents the importer reads for the path the user chose: the file itself when
// it holds a score tag; for a header document, the Filename values that begin with a digit,
// beside the header, in header order, leaving out what the importer skips (names that are
// too long, that point outside the package, past the 255th, or that name no readable file).
// The files are scanned as the importer scans them, tag names up to a ">" or blank.
#pragma once
#include <string>
#include <vector>

namespace zhost {

std::vector<std::string> ImportedScoreDocuments(const std::string& chosenPath);

// True for a regular file that opens for reading (not a folder, pipe or device).
bool IsReadableFile(const std::string& path);

}  // namespace zhost
