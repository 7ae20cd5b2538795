// Whole-file reads and replacing writes for the files the stand-in host and the command read
// and write (the document file, the registry, MusicXML scores, the mapping table, the alerts
// and report files). Paths come from the user or the environment, so a read takes only a
// regular file of a bounded size, and a write never goes through what is at the path.
// One implementation per side (platform/posix/, platform/win32/).
#pragma once
#include <cstddef>
#include <string>

namespace zhost {

// Reads the whole of `path`, which must be a regular file of at most `limit` bytes. A FIFO,
// a device or a directory is refused without reading from it: it could block or never end.
// On failure `problem` says why, without the path.
bool ReadRegularFile(const std::string& path, size_t limit, std::string* text,
                     std::string* problem);

// What ReplaceFile does when the folder of `path` does not exist.
enum class MissingFolder { Make, Refuse };

// Reads at most the first `count` bytes of `path`, on the same terms (a regular file only,
// opened without waiting). False when it is not a regular file or cannot be read.
bool ReadRegularFilePrefix(const std::string& path, size_t count, std::string* text);

// Writes `text` into a new file beside `path` and renames it over `path`, so that a reader
// sees the old file or the new one, never a part, and a link at `path` is replaced rather
// than written through. On failure the old file is left as it was and nothing is left beside
// it. A regular file replaced keeps its permissions, and one that may not be written (read-only)
// or a device is not replaced. The parent folder is made when missing
// (the host's own files), or its absence is the failure (an output the user named).
bool ReplaceFile(const std::string& path, const std::string& text, std::string* problem,
                 MissingFolder missing = MissingFolder::Make);

// Removes `path` when it is a regular file; a link, a folder or anything else is left as it
// is. True when nothing is left of a regular file at `path`.
bool RemoveRegularFile(const std::string& path, std::string* problem);

}  // namespace zhost
