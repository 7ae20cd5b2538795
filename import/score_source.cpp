#include "import/score_source.h"
#include <cstdio>
#include <xercesc/util/BinInputStream.hpp>
#include "host/win_facilities.h"

namespace {

constexpr int kSystemIdSize = 256;

class ScoreFileStream : public xercesc::BinInputStream {
public:
    explicit ScoreFileStream(FILE* file) : file_(file) {}
    ~ScoreFileStream() override { fclose(file_); }
    XMLFilePos curPos() const override { return position_; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
        size_t count = fread(toFill, 1, maxToRead, file_);
        position_ += count;
        return count;
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    FILE* file_;
    XMLFilePos position_ = 0;
};

}  // namespace

ScoreFileSource::ScoreFileSource(const char* path) : path_(path) {
    // The system id only names the document in the parser's own messages; 8-bit path bytes
    // widen to the same code points.
    XMLCh id[kSystemIdSize];
    int i = 0;
    for (; path[i] != '\0' && i < kSystemIdSize - 1; ++i) id[i] = (XMLCh)(unsigned char)path[i];
    id[i] = 0;
    setSystemId(id);
}

xercesc::BinInputStream* ScoreFileSource::makeStream() const {
    // Only a regular file is read: a pipe put in the document's place must not stall the parse.
    FILE* file = WinOpenPlainFile(path_);
    if (file == nullptr) return nullptr;
    return new ScoreFileStream(file);
}
