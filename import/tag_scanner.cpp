#include "import/tag_scanner.h"

#include <cstring>

void TagScannerStart(TagScanner* scanner, FILE* file) {
    scanner->file = file;
    scanner->length = 0;
    scanner->position = 0;
}

// Reads the next block once the last is used up; false at the end of the file.
static bool Refill(TagScanner* scanner) {
    if (scanner->position < scanner->length) return true;
    scanner->length = fread(scanner->block, 1, sizeof scanner->block, scanner->file);
    scanner->position = 0;
    return scanner->length > 0;
}

static inline int NextByte(TagScanner* scanner) {
    if (!Refill(scanner)) return EOF;
    return scanner->block[scanner->position++];
}

int TagScannerNext(TagScanner* scanner) { return NextByte(scanner); }

void TagScannerUnread(TagScanner* scanner) {
    // The byte just read is still in the block: a refill only happens when it is empty.
    if (scanner->position > 0) scanner->position--;
}

// Moves past the next "<"; false when the file has none left. Most of a document lies
// between tags, so the "<" is found a block at a time.
static bool SkipPastOpen(TagScanner* scanner) {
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

bool TagScannerNextTag(TagScanner* scanner, char* name, size_t size) {
    if (!SkipPastOpen(scanner)) return false;

    // The name runs to the first ">" or space, or to the end of the file; what does not fit
    // `size` is skipped. It is copied out of the block a run at a time.
    size_t length = 0;
    for (;;) {
        if (!Refill(scanner)) break;
        const unsigned char* from = scanner->block + scanner->position;
        const unsigned char* end = scanner->block + scanner->length;
        const unsigned char* p = from;
        while (p < end && *p != '>' && *p != ' ') ++p;
        size_t run = (size_t)(p - from);
        size_t room = size > length + 1 ? size - 1 - length : 0;
        size_t copied = run < room ? run : room;
        if (copied > 0) memcpy(name + length, from, copied);
        length += copied;
        scanner->position += run;
        if (p < end) {
            scanner->position++;  // the ">" or space that ended the name
            break;
        }
    }
    if (size > 0) name[length] = '\0';
    return true;
}

bool TagScannerNextTagIs(TagScanner* scanner, const char* name, bool* same) {
    if (!SkipPastOpen(scanner)) return false;
    // The name is compared as it is read: it stays equal while every byte matches and the
    // name ends where `name` does.
    const size_t length = strlen(name);
    size_t read = 0;
    bool equal = true;
    for (;;) {
        if (!Refill(scanner)) break;
        const unsigned char* from = scanner->block + scanner->position;
        const unsigned char* end = scanner->block + scanner->length;
        const unsigned char* p = from;
        while (p < end && *p != '>' && *p != ' ') ++p;
        const size_t run = (size_t)(p - from);
        // This run of the name must be the next `run` bytes of `name`.
        if (equal) equal = read + run <= length && memcmp(name + read, from, run) == 0;
        read += run;
        scanner->position += run;
        if (p < end) {
            scanner->position++;  // the ">" or space that ended the name
            break;
        }
    }
    *same = equal && read == length;
    return true;
}
