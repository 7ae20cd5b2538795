// Output to the current part score document and staff log. Formats are the exporter's own
// constant strings; host and user text only ever reaches a file as an argument or through
// ScoreEscapedText, never as a format.
#include "export/export_output.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include "export/export_state.h"
#include "export/plain_format.h"
#include "export/text_encoding.h"
#include "host/win_facilities.h"

namespace {

// The part score and the staff log are written through buffers of their own: the exporter
// emits a few bytes at a time, and one large write per buffer costs far less than a stdio
// call per piece. A write that does not fit an empty buffer goes to the file directly.
constexpr int kOutputBufferSize = 64 * 1024;

struct OutputBuffer {
    FILE* file;  // the file the pending bytes belong to
    size_t used;
    bool failed;  // a write to the file failed (or there was no file)
    char data[kOutputBufferSize];
};

OutputBuffer scoreOut;
OutputBuffer logOut;

void Flush(OutputBuffer* out) {
    if (out->used == 0) return;
    if (!WriteAll(out->file, out->data, out->used)) out->failed = true;
    out->used = 0;
}

// The buffer for `file`, or null (and a failure) when no file is open. Pending bytes of a
// file given up without CloseChecked are dropped: that file may no longer exist.
OutputBuffer* Target(OutputBuffer* out, FILE* file) {
    if (file == nullptr) {
        out->failed = true;
        return nullptr;
    }
    if (out->file != file) {
        out->file = file;
        out->used = 0;
    }
    return out;
}

void Put(OutputBuffer* out, FILE* file, const char* text, size_t length) {
    if ((out = Target(out, file)) == nullptr) return;
    if (length > kOutputBufferSize - out->used) {
        Flush(out);
        if (length > kOutputBufferSize) {
            if (!WriteAll(file, text, length)) out->failed = true;
            return;
        }
    }
    memcpy(out->data + out->used, text, length);
    out->used += length;
}

// Formats straight into the buffer; a text that does not fit what is left is formatted again
// into the emptied buffer, and a format the plain formatter does not take on (or a text
// longer than the buffer) goes to the C library, after the pending bytes.
void PutFormatted(OutputBuffer* out, FILE* file, const char* format, va_list args) {
    if ((out = Target(out, file)) == nullptr) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        va_list copy;
        va_copy(copy, args);
        int length =
            PlainFormat(out->data + out->used, kOutputBufferSize - out->used, format, copy);
        va_end(copy);
        if (length >= 0) {
            out->used += (size_t)length;
            return;
        }
        Flush(out);
    }
    if (vfprintf(file, format, args) < 0) out->failed = true;
}
}  // namespace

// The exporter writes its files from one thread only, so stdio's per-call lock is not taken.
bool WriteAll(FILE* file, const char* text, size_t length) {
    if (file == nullptr) return false;
    return WIN_FWRITE_UNLOCKED(text, 1, length, file) == length;
}

void ScoreText(const char* text) { Put(&scoreOut, gExport.score, text, strlen(text)); }

void ScorePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PutFormatted(&scoreOut, gExport.score, format, args);
    va_end(args);
}

void LogText(const char* text) { Put(&logOut, gExport.log, text, strlen(text)); }

void LogPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PutFormatted(&logOut, gExport.log, format, args);
    va_end(args);
}

void ScoreEscapedText(const char* hostText) {
    if (hostText == nullptr) return;
    OutputBuffer* out = Target(&scoreOut, gExport.score);
    if (out == nullptr) return;
    for (const unsigned char* p = (const unsigned char*)hostText; *p; ++p) {
        // The longest a character becomes is an entity of six bytes.
        if (kOutputBufferSize - out->used < 8) Flush(out);
        char* buffer = out->data;
        size_t& used = out->used;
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
        used += (size_t)Cp1252CharToUtf8((unsigned char)c, buffer + used);
    }
}

// Writes out what is pending for `file` first, so closing reports every failed write.
bool CloseChecked(FILE* file) {
    if (file == nullptr) return true;
    bool ok = true;
    for (OutputBuffer* out : {&scoreOut, &logOut}) {
        if (out->file != file) continue;
        Flush(out);
        if (out->failed) ok = false;
        out->file = nullptr;
    }
    if (fflush(file) != 0 || ferror(file)) ok = false;
    if (fclose(file) != 0) ok = false;
    return ok;
}

// Pending bytes are not written yet, so a failure shows here once a buffer has been written
// out (or the file could not be written at all), and always in CloseChecked.
bool ScoreOutputFailed() { return scoreOut.failed || (gExport.score && ferror(gExport.score)); }
bool LogOutputFailed() { return logOut.failed || (gExport.log && ferror(gExport.log)); }
void ResetOutputFailures() {
    for (OutputBuffer* out : {&scoreOut, &logOut}) {
        out->failed = false;
        out->file = nullptr;  // a file given up without CloseChecked takes its bytes along
        out->used = 0;
    }
}
