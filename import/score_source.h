// The input of one parse: a score document file, read through our own file stream so that
// the parser opens nothing by name (no URL, no network, no other file), or a memory buffer.
#pragma once
#include <cstddef>
#include <xercesc/sax/InputSource.hpp>

class ScoreFileSource : public xercesc::InputSource {
public:
    explicit ScoreFileSource(const char* path);
    // Null when the file cannot be opened; the parser then reports a fatal error.
    xercesc::BinInputStream* makeStream() const override;

private:
    const char* path_;
};

// Parses the `size` bytes at `data` as a score document; `name` stands for it in the
// loading alert. For the fuzz target and the tests.
bool ParseScoreMemory(const char* data, size_t size, const char* name);
