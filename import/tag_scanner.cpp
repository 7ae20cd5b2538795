#include "import/tag_scanner.h"

#include <cstring>

void TagScannerStart(TagScanner* scanner, FILE* file) {
    scanner->file = file;
    scanner->length = 0;
    scanner->position = 0;
}

namespace {

// Reads the next block once the last is used up; false at the end of the file.
bool Refill(TagScanner* scanner) {
    if (scanner->position < scanner->length) return true;
    scanner->length = fread(scanner->block, 1, sizeof scanner->block, scanner->file);
    scanner->position = 0;
    return scanner->length > 0;
}

inline int NextByte(TagScanner* scanner) {
    if (!Refill(scanner)) return EOF;
    return scanner->block[scanner->position++];
}

}  // namespace

int TagScannerNext(TagScanner* scanner) { return NextByte(scanner); }

void TagScannerUnread(TagScanner* scanner) {
    // The byte just read is still in the block: a refill only happens when it is empty.
    if (scanner->position > 0) scanner->position--;
}

namespace {

// Moves past the next "<"; false when the file has none left. Most of a document lies
// between tags, so the "<" is found a block at a time.
bool SkipPastOpen(TagScanner* scanner) {
    for (;;) {
        if (!Refill(scanner)) return false;
        const unsigned char* from = scanner->block + scanner->position;
        const void* open = memchr(from, '<', scanner->length - scanner->position);
        if (open != nullptr) {
            scanner->position = (size_t)((const unsigned char*)open - scanner->block) + 1;
            return true;
        }
        scanner->position = scanner->length;
    }
}

// Reads the tag name after a "<": it runs to the first ">" or space (which is consumed) or
// to the end of the file. Each run of it that lies in one block is handed to `onRun`.
template <typename OnRun>
void ReadName(TagScanner* scanner, OnRun onRun) {
    for (;;) {
        if (!Refill(scanner)) return;
        const unsigned char* from = scanner->block + scanner->position;
        const unsigned char* end = scanner->block + scanner->length;
        const unsigned char* p = from;
        while (p < end && *p != '>' && *p != ' ') ++p;
        onRun(from, (size_t)(p - from));
        scanner->position += (size_t)(p - from);
        if (p < end) {
            scanner->position++;  // the ">" or space that ended the name
            return;
        }
    }
}

}  // namespace

bool TagScannerNextTag(TagScanner* scanner, char* name, size_t size) {
    if (!SkipPastOpen(scanner)) return false;
    // What does not fit `size` is skipped.
    size_t length = 0;
    ReadName(scanner, [&](const unsigned char* run, size_t count) {
        size_t room = size > length + 1 ? size - 1 - length : 0;
        size_t copied = count < room ? count : room;
        if (copied > 0) memcpy(name + length, run, copied);
        length += copied;
    });
    if (size > 0) name[length] = '\0';
    return true;
}

bool TagScannerNextTagIs(TagScanner* scanner, const char* name, bool* same) {
    if (!SkipPastOpen(scanner)) return false;
    // Each run must be the next bytes of `name`, and the name must end where `name` does.
    const size_t length = strlen(name);
    size_t read = 0;
    bool equal = true;
    ReadName(scanner, [&](const unsigned char* run, size_t count) {
        if (equal) equal = read + count <= length && memcmp(name + read, run, count) == 0;
        read += count;
    });
    *same = equal && read == length;
    return true;
}
