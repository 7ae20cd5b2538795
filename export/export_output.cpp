// Output to the current part score document and staff log. Formats are the exporter's own
// constant strings; host and user text only ever reaches a file as an argument or through
// ScoreEscapedText, never as a format.
#include <cstdarg>
#include <cstring>
#include "export/export_state.h"
#include "export/plain_format.h"

// Formatted output goes through a buffer of this size; a longer text (a long host text
// through %s) is formatted by the C library straight into the file.
#define FORMATTED_TEXT_SIZE 512

namespace {
bool scoreFailed = false;
bool logFailed = false;

void WriteFormatted(FILE* file, bool* failed, const char* format, va_list args) {
    if (file == nullptr) return;
    char text[FORMATTED_TEXT_SIZE];
    va_list copy;
    va_copy(copy, args);
    int length = PlainFormat(text, sizeof(text), format, copy);
    va_end(copy);
    if (length >= 0) {
        if (!WriteAll(file, text, (size_t)length)) *failed = true;
        return;
    }
    if (vfprintf(file, format, args) < 0) *failed = true;
}
}  // namespace

// The exporter writes its files from one thread only, so stdio's per-call lock is not taken.
bool WriteAll(FILE* file, const char* text, size_t length) {
    if (file == nullptr) return false;
    return fwrite_unlocked(text, 1, length, file) == length;
}

void ScoreText(const char* text) {
    if (!WriteAll(gExport.score, text, strlen(text))) scoreFailed = true;
}

void ScorePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(gExport.score, &scoreFailed, format, args);
    va_end(args);
}

void LogText(const char* text) {
    if (!WriteAll(gExport.log, text, strlen(text))) logFailed = true;
}

void LogPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(gExport.log, &logFailed, format, args);
    va_end(args);
}

// Windows-1252 bytes 0x80..0x9F as Unicode code points (0 where the code page has none).
static const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void ScoreEscapedText(const char* hostText) {
    if (hostText == nullptr) return;
    char buffer[512];
    size_t used = 0;
    auto flush = [&]() {
        if (used > 0 && !WriteAll(gExport.score, buffer, used)) scoreFailed = true;
        used = 0;
    };
    for (const unsigned char* p = (const unsigned char*)hostText; *p; ++p) {
        if (used > sizeof(buffer) - 8) flush();
        unsigned c = *p;
        const char* entity = nullptr;
        switch (c) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            default: break;
        }
        if (entity) {
            size_t n = strlen(entity);
            memcpy(buffer + used, entity, n);
            used += n;
            continue;
        }
        if (c < 0x80) {
            // Control characters other than tab, line feed and return are not allowed in XML.
            buffer[used++] = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') ? '?' : (char)c;
            continue;
        }
        unsigned code = c;
        if (c < 0xA0) code = kCp1252High[c - 0x80];
        if (code == 0) {
            buffer[used++] = '?';
        } else if (code < 0x800) {
            buffer[used++] = (char)(0xC0 | (code >> 6));
            buffer[used++] = (char)(0x80 | (code & 0x3F));
        } else {
            buffer[used++] = (char)(0xE0 | (code >> 12));
            buffer[used++] = (char)(0x80 | ((code >> 6) & 0x3F));
            buffer[used++] = (char)(0x80 | (code & 0x3F));
        }
    }
    flush();
}

bool CloseChecked(FILE* file) {
    if (file == nullptr) return true;
    bool ok = fflush(file) == 0 && !ferror(file);
    if (fclose(file) != 0) ok = false;
    return ok;
}

bool ScoreOutputFailed() { return scoreFailed || (gExport.score && ferror(gExport.score)); }
bool LogOutputFailed() { return logFailed || (gExport.log && ferror(gExport.log)); }
void ResetOutputFailures() {
    scoreFailed = false;
    logFailed = false;
}
