// Whole-file reads and replacing writes for the files the stand-in host keeps itself (the
// document file, the registry). Paths come from the user or the environment, so a read takes
// only a regular file of a bounded size, and a write never goes through what is at the path.
// One implementation per side (platform/posix/).
#pragma once
#include <cstddef>
#include <string>

namespace zhost {

// Reads the whole of `path`, which must be a regular file of at most `limit` bytes. A FIFO,
// a device or a directory is refused without reading from it: it could block or never end.
// On failure `problem` says why, without the path.
bool ReadRegularFile(const std::string& path, size_t limit, std::string* text,
                     std::string* problem);

// Writes `text` into a new file beside `path` and renames it over `path`, so that a reader
// sees the old file or the new one, never a part, and a link at `path` is replaced rather
// than written through. The parent folder is created when missing.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* problem);

}  // namespace zhost
