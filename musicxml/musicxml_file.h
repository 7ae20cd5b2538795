// MusicXML files on disk: a partwise score as plain XML (.musicxml, .xml) or compressed
// (.mxl: a zip whose META-INF/container.xml names the root file). Reading refuses what is
// not a partwise score, with limits on size and nesting, so that no outside file can make
// the reader use unbounded memory or time.
#pragma once
#include <cstddef>
#include <string>

#include <pugixml.hpp>

namespace zmusicxml {

struct ReadLimits {
    size_t fileBytes = 512u << 20;  // the file as it lies on disk
    size_t xmlBytes = 512u << 20;   // one file unpacked from an .mxl
    int depth = 64;                 // element nesting (a score needs about 8)
    // Elements in the file: the parsed tree takes some 50 bytes each, so this bounds the
    // memory of a file of many tiny elements. A 135 MB score has about 4.5 million.
    size_t elements = 16u << 20;
};

// Parses `data` (plain XML or a zip) into `doc`; false with a one-line message.
bool ParseMusicXml(const char* data, size_t size, const ReadLimits& limits, pugi::xml_document* doc,
                   std::string* error);
// Reads a regular file only, opened without waiting (a FIFO or a device is refused at once).
bool LoadMusicXml(const std::string& path, const ReadLimits& limits, pugi::xml_document* doc,
                  std::string* error);

// Writes `doc` as plain XML, or compressed when the path ends in ".mxl". The file is written
// beside its place and then renamed over it, so a link there is replaced, never followed, and
// a failed write leaves the old file whole.
bool SaveMusicXml(const std::string& path, const pugi::xml_document& doc, std::string* error);

bool EndsWith(const std::string& text, const std::string& suffix);  // without case

}  // namespace zmusicxml
