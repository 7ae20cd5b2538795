// A block-buffered scan of a file for its tags, the way the importer classifies a file and
// reads a header document: after each "<" the tag name runs up to the first ">" or blank, or
// to the end of the file. A line break or tab does not end a name, so "<score\n" runs on.
// The scan knows nothing of XML; it is deliberately this simple.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr int kTagNameSize = 256;  // a tag name holds 255 characters; longer names are cut
constexpr int kTagScannerBlock = 16384;

struct TagScanner {
    FILE* file;
    size_t length;    // bytes in block
    size_t position;  // next byte to hand out
    unsigned char block[kTagScannerBlock];
};

void TagScannerStart(TagScanner* scanner, FILE* file);
// The next byte of the file, or EOF.
int TagScannerNext(TagScanner* scanner);
// Hands the byte just read out again on the next call.
void TagScannerUnread(TagScanner* scanner);
// Skips to the next "<" and reads the tag name after it into `name` (cut to `size` - 1
// characters, always terminated). The character that ended the name is consumed. False at
// the end of the file, when no "<" is left.
bool TagScannerNextTag(TagScanner* scanner, char* name, size_t size);
// The same step, telling only whether the tag's name equals `name` (a name shorter than
// kTagNameSize), without copying it.
bool TagScannerNextTagIs(TagScanner* scanner, const char* name, bool* same);
