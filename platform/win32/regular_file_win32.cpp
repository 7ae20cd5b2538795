// Whole-file reads and replacing writes on Windows: a read takes only a file on disk, and a
// write goes to a new file beside the target that then replaces it in one move.
#include "platform/regular_file.h"

#include <windows.h>
// The system's header names its own ReplaceFile as a macro; this file defines the host's.
#undef ReplaceFile

#include <filesystem>
#include <system_error>

namespace zhost {
namespace {

std::string SystemError() { return std::system_category().message((int)GetLastError()); }

// Closes the handle when it goes out of scope.
struct Handle {
    HANDLE handle;
    ~Handle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

}  // namespace

bool ReadRegularFile(const std::string& path, size_t limit, std::string* text,
                     std::string* problem) {
    Handle file{CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) {
        *problem = "cannot be read (" + SystemError() + ")";
        return false;
    }
    // A pipe or a device could block or never end.
    if (GetFileType(file.handle) != FILE_TYPE_DISK) {
        *problem = "is not a regular file";
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.handle, &size)) {
        *problem = "cannot be read (" + SystemError() + ")";
        return false;
    }
    if ((uint64_t)size.QuadPart > limit) {
        *problem = "is larger than " + std::to_string(limit >> 20) + " MB";
        return false;
    }
    text->resize((size_t)size.QuadPart);
    size_t done = 0;
    while (done < text->size()) {
        DWORD n = 0;
        if (!ReadFile(file.handle, &(*text)[done], (DWORD)(text->size() - done), &n, nullptr)) {
            *problem = "cannot be read (" + SystemError() + ")";
            return false;
        }
        if (n == 0) break;  // the file got shorter while it was read
        done += n;
    }
    text->resize(done);
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string* problem) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    static unsigned counter = 0;
    std::string fresh;
    Handle file{INVALID_HANDLE_VALUE};
    for (int attempt = 0; attempt < 100 && file.handle == INVALID_HANDLE_VALUE; ++attempt) {
        fresh = path + "." + std::to_string((unsigned long)GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
        file.handle = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file.handle == INVALID_HANDLE_VALUE) {
        *problem = "cannot be written (" + SystemError() + ")";
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        DWORD n = 0;
        ok = WriteFile(file.handle, text.data() + done, (DWORD)(text.size() - done), &n, nullptr) &&
             n > 0;
        done += n;
    }
    ok = ok && FlushFileBuffers(file.handle);
    std::string why = ok ? "" : SystemError();
    CloseHandle(file.handle);
    file.handle = INVALID_HANDLE_VALUE;
    if (ok && MoveFileExA(fresh.c_str(), path.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (ok) why = SystemError();
    *problem = "cannot be written (" + why + ")";
    DeleteFileA(fresh.c_str());
    return false;
}

}  // namespace zhost
