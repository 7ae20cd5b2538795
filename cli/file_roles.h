// What the command checks of the files a user names before a run: that no output is one of
// the run's inputs or another of its outputs, and that an input is of the kind the command
// reads (a file of another kind gets the name of the command that reads it).
#pragma once
#include <string>
#include <vector>

namespace zcli {

// A file a command reads or writes, with the option or place that names it ("--save",
// "the score").
struct NamedFile {
    std::string role;
    std::string path;
};

// A message naming the first output that is the same file (device and inode) as an input or
// as an earlier output, or that names the same path as an earlier output; empty when none is.
// Empty paths are left out.
std::string OutputClash(const std::vector<NamedFile>& inputs,
                        const std::vector<NamedFile>& outputs);

enum class FileKind { MusicXml, DocumentFile, Other };

// The kind of the file by its first bytes: MusicXML (plain or compressed), a host document
// file, or anything else (also what cannot be read). Never waits on a FIFO or a device.
FileKind KindOfFile(const std::string& path);

// What reads a file of `kind`, for a message: "MusicXML: zorve from-musicxml reads it into a
// document file, zorve convert into a package". Empty for Other.
std::string WhatReads(FileKind kind);

}  // namespace zcli
