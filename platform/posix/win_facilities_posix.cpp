// String resources, path splitting, directory creation, file names and plain-file writing, as
// the plug-ins use them from the operating system. A module's strings are the string table of
// its resource table.
#include "host/win_facilities.h"
#include "resources/resource_types.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Copies `length` characters of `text` into `buffer`, cut to its size and NUL-terminated.
// A null buffer or a size below 1 leaves the part out.
void CopyPart(const char* text, size_t length, char* buffer, int32_t bufferSize) {
    if (!buffer || bufferSize < 1) return;
    size_t n = length < (size_t)(bufferSize - 1) ? length : (size_t)(bufferSize - 1);
    memcpy(buffer, text, n);
    buffer[n] = '\0';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Takes the waiting-free mode off an open descriptor again, so that reads and writes block
// as usual; false when it cannot.
bool Blocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

extern "C" {

int32_t WinLoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t bufferSize) {
    if (!buffer || bufferSize < 1) return 0;
    buffer[0] = '\0';
    const ResourceTable* table = (const ResourceTable*)module;
    if (!table || !table->strings) return 0;
    for (int32_t i = 0; i < table->stringCount; i++) {
        const ResString& entry = table->strings[i];
        if (entry.id != id || !entry.text) continue;
        size_t length = strlen(entry.text);
        CopyPart(entry.text, length, buffer, bufferSize);
        return (int32_t)strlen(buffer);
    }
    return 0;
}

void WinSplitPath(const char* path, char* drive, int32_t driveSize, char* dir, int32_t dirSize,
                  char* fname, int32_t fnameSize, char* ext, int32_t extSize) {
    if (!path) path = "";
    size_t length = strlen(path);
    size_t start = 0;
    if (length >= 2 && isalpha((unsigned char)path[0]) && path[1] == ':') start = 2;
    CopyPart(path, start, drive, driveSize);

    // The directory runs to the last separator; the extension starts at the last point of
    // the file name.
    size_t nameStart = start;
    for (size_t i = start; i < length; i++) {
        if (IsSeparator(path[i])) nameStart = i + 1;
    }
    size_t extStart = length;
    for (size_t i = nameStart; i < length; i++) {
        if (path[i] == '.') extStart = i;
    }
    CopyPart(path + start, nameStart - start, dir, dirSize);
    CopyPart(path + nameStart, extStart - nameStart, fname, fnameSize);
    CopyPart(path + extStart, length - extStart, ext, extSize);
}

int32_t WinFullPath(const char* path, char* full, int32_t size) {
    if (!path || !full || size < 1) return 0;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return 0;
    std::string text = absolute.string();
    if (text.size() >= (size_t)size) return 0;
    CopyPart(text.c_str(), text.size(), full, size);
    return 1;
}

int32_t WinCreateDirectory(const char* path) {
    if (!path || !*path) return WIN_DIR_FAILED;
    if (mkdir(path, 0777) == 0) return WIN_DIR_CREATED;
    struct stat info;
    if (errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode)) return WIN_DIR_EXISTS;
    return WIN_DIR_FAILED;
}

// File names are UTF-8 here already: the header's form is the name itself.
int32_t WinFileNameToUtf8(const char* name, char* utf8, int32_t size) {
    if (!name || !utf8 || size < 1 || strlen(name) >= (size_t)size) return 0;
    memcpy(utf8, name, strlen(name) + 1);
    return 1;
}

int32_t WinFileNameFromUtf8(const char* value, char* name, int32_t size) {
    return WinFileNameToUtf8(value, name, size);
}

FILE* WinOpenPlainFile(const char* path) {
    if (!path || !*path) return nullptr;
    // The open itself never waits for a pipe's writer; what was opened is then looked at.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !Blocking(fd)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

FILE* WinCreatePlainFile(const char* path) {
    if (!path || !*path) return nullptr;
    // What stands there already is looked at without opening it: opening a device can act.
    struct stat before;
    bool existed = lstat(path, &before) == 0;
    if (existed && (!S_ISREG(before.st_mode) || before.st_nlink > 1)) return nullptr;
    // No link is followed, and a pipe put in its place meanwhile cannot make the open wait.
    int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                 (!existed || (info.st_dev == before.st_dev && info.st_ino == before.st_ino));
    if (!plain || !Blocking(fd) || ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "w");
    if (!file) close(fd);
    return file;
}

}  // extern "C"
