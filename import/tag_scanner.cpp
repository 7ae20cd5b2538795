#include "import/tag_scanner.h"

void TagScannerStart(TagScanner* scanner, FILE* file) {
    scanner->file = file;
    scanner->length = 0;
    scanner->position = 0;
}

int TagScannerNext(TagScanner* scanner) {
    if (scanner->position == scanner->length) {
        scanner->length = fread(scanner->block, 1, sizeof scanner->block, scanner->file);
        scanner->position = 0;
        if (scanner->length == 0) return EOF;
    }
    return scanner->block[scanner->position++];
}

void TagScannerUnread(TagScanner* scanner) {
    // The byte just read is still in the block: a refill only happens when it is empty.
    if (scanner->position > 0) scanner->position--;
}

bool TagScannerNextTag(TagScanner* scanner, char* name, size_t size) {
    int c;
    do {
        c = TagScannerNext(scanner);
        if (c == EOF) return false;
    } while (c != '<');

    size_t length = 0;
    for (;;) {
        c = TagScannerNext(scanner);
        if (c == EOF || c == '>' || c == ' ') break;
        if (length + 1 < size) name[length++] = (char)c;
    }
    if (size > 0) name[length] = '\0';
    return true;
}
