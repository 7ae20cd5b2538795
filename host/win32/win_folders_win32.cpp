// The folder and file operations of host/win_facilities.h on Windows, linked into each
// plug-in: a fresh folder beside the package, new files opened only when nothing has their
// name, carrying the previous folder's other entries over, putting the fresh folder in place,
// removing a folder, the files replaced one by one inside a package folder that cannot be
// exchanged, what holds a file from being replaced, and the files an import reads and writes
// opened only as plain files. A link (a reparse point) inside the folders is never followed:
// it is left out when entries are carried over and removed as itself.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "host/win_facilities.h"

namespace {

// Folders deeper than this are not carried over or removed.
const int kDeepestFolder = 64;
// A fresh name is tried this often before the folder counts as impossible to make.
const int kFreshNameTries = 1000;

bool CopyOut(const std::string& text, char* buffer, int32_t size) {
    if (!buffer || size < 1 || text.size() >= (size_t)size) return false;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The short name a fresh folder or file gets: "." and a count, which no package takes. The
// count runs on over both kinds.
std::string FreshName(const std::string& folder) {
    static unsigned counter = 0;
    return folder + ".zdf-" + std::to_string(++counter);
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Calls `each(name, attributes)` for every entry of `folder` but "." and ".."; false when the
// folder cannot be listed or `each` fails.
template <typename Each>
bool ForEachEntry(const std::string& folder, Each each) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    bool ok = true;
    do {
        if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0) continue;
        ok = each(std::string(found.cFileName), found.dwFileAttributes);
    } while (ok && FindNextFileA(search, &found));
    if (ok && GetLastError() != ERROR_NO_MORE_FILES) ok = false;
    FindClose(search);
    return ok;
}

bool CarryFolder(const std::string& from, const std::string& to, int depth);

bool CarryEntry(const std::string& from, const std::string& to, DWORD attributes, int depth) {
    // The new folder has its own entry of this name: the run wrote it.
    if (GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    if (IsLink(attributes)) return true;  // a link is not followed and not made again
    if (IsFolder(attributes)) {
        return depth < kDeepestFolder && CreateDirectoryA(to.c_str(), nullptr) &&
               CarryFolder(from, to, depth + 1);
    }
    // A further name of the same data where the file system allows it, else a copy. A
    // read-only file is copied: the names of one file share its attributes, and removing the
    // previous package clears the attribute of what it removes.
    if (!(attributes & FILE_ATTRIBUTE_READONLY) &&
        CreateHardLinkA(to.c_str(), from.c_str(), nullptr))
        return true;
    return CopyFileA(from.c_str(), to.c_str(), TRUE) ||
           GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES;  // gone meanwhile
}

bool CarryFolder(const std::string& from, const std::string& to, int depth) {
    return ForEachEntry(from, [&](const std::string& name, DWORD attributes) {
        return CarryEntry(from + "\\" + name, to + "\\" + name, attributes, depth);
    });
}

// A C stream over a file handle, in binary: lines end in a single line feed, which a text
// stream would write as CR LF. The handle is closed when that fails.
FILE* BinaryStream(HANDLE handle, int access, const char* mode) {
    int fd = _open_osfhandle((intptr_t)handle, access | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, mode);
    if (file == nullptr) _close(fd);
    return file;
}

// True when another handle keeps the file at `path` from being removed: it was opened
// without sharing deletion.
bool HeldFromRemoval(const std::string& path) {
    HANDLE handle =
        CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool FolderHeld(const std::string& folder, int depth) {
    bool held = false;
    ForEachEntry(folder, [&](const std::string& name, DWORD attributes) {
        std::string path = folder + "\\" + name;
        if (IsLink(attributes)) return true;
        if (IsFolder(attributes))
            held = depth < kDeepestFolder && FolderHeld(path, depth + 1);
        else
            held = HeldFromRemoval(path);
        return !held;
    });
    return held;
}

bool RemoveEntry(const std::string& path, DWORD attributes, int depth);

bool RemoveContents(const std::string& folder, int depth) {
    return ForEachEntry(folder, [&](const std::string& name, DWORD attributes) {
        return RemoveEntry(folder + "\\" + name, attributes, depth);
    });
}

bool RemoveEntry(const std::string& path, DWORD attributes, int depth) {
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(path.c_str(), attributes & ~(DWORD)FILE_ATTRIBUTE_READONLY);
    if (!IsFolder(attributes)) return DeleteFileA(path.c_str()) != 0;
    // A linked folder is removed as the link; its target stays.
    if (!IsLink(attributes) && (depth >= kDeepestFolder || !RemoveContents(path, depth + 1)))
        return false;
    return RemoveDirectoryA(path.c_str()) != 0;
}

}  // namespace

extern "C" {

int32_t WinEntryKind(const char* path) {
    if (!path || !*path) return WIN_ENTRY_NONE;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return WIN_ENTRY_NONE;
    if (IsLink(attributes)) return WIN_ENTRY_LINK;
    if (IsFolder(attributes)) return WIN_ENTRY_FOLDER;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return WIN_ENTRY_OTHER;
    return WIN_ENTRY_FILE;
}

int32_t WinResolvePath(const char* path, char* resolved, int32_t resolvedSize) {
    if (!path || !*path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return 0;
    // The final path of an open handle has every link followed; it starts with "\\?\".
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    char buffer[4 * MAX_PATH];
    DWORD n = 0;
    if (handle != INVALID_HANDLE_VALUE) {
        n = GetFinalPathNameByHandleA(handle, buffer, sizeof buffer, 0);
        CloseHandle(handle);
    }
    if (n == 0 || n >= sizeof buffer) n = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    if (n == 0 || n >= sizeof buffer) return 0;
    std::string text(buffer, n);
    if (text.rfind("\\\\?\\UNC\\", 0) == 0)
        text = "\\\\" + text.substr(8);
    else if (text.rfind("\\\\?\\", 0) == 0)
        text = text.substr(4);
    return CopyOut(text, resolved, resolvedSize) ? 1 : 0;
}

int32_t WinIsMountPoint(const char* path) {
    if (!path || !*path) return 0;
    char full[MAX_PATH], volume[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full || !GetVolumePathNameA(full, volume, sizeof volume)) return 0;
    std::string folder = full;
    if (folder.empty() || !IsSeparator(folder.back())) folder += "\\";
    return lstrcmpiA(folder.c_str(), volume) == 0 ? 1 : 0;
}

int32_t WinCreateFolderBeside(const char* path, char* folder, int32_t folderSize) {
    if (!path || !*path) return 0;
    std::string whole = path;
    while (whole.size() > 1 && IsSeparator(whole.back())) whole.pop_back();
    size_t nameStart = whole.size();
    while (nameStart > 0 && !IsSeparator(whole[nameStart - 1]) && whole[nameStart - 1] != ':')
        --nameStart;
    std::string beside = whole.substr(0, nameStart);
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        std::string fresh = FreshName(beside);
        if (CreateDirectoryA(fresh.c_str(), nullptr)) {
            if (CopyOut(fresh, folder, folderSize)) return 1;
            RemoveDirectoryA(fresh.c_str());
            return 0;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    return 0;
}

FILE* WinCreateNewFile(const char* path) {
    if (!path || !*path) return nullptr;
    // CREATE_NEW fails when anything, a link included, has the name.
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return BinaryStream(handle, _O_RDWR, "w+b");
}

FILE* WinOpenPlainFile(const char* path) {
    if (!path || !*path) return nullptr;
    // A link to a file is followed; what was opened must be a file on disk, not a pipe or a
    // device, which could block or never end.
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    return BinaryStream(handle, _O_RDONLY, "rb");
}

FILE* WinCreatePlainFile(const char* path) {
    if (!path || !*path) return nullptr;
    // What stands there already is looked at without opening it: opening a device can act.
    DWORD before = GetFileAttributesA(path);
    if (before != INVALID_FILE_ATTRIBUTES &&
        (IsFolder(before) || IsLink(before) || (before & FILE_ATTRIBUTE_DEVICE)))
        return nullptr;
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // Only a file on disk with no other name, and no link put in its place meanwhile.
    BY_HANDLE_FILE_INFORMATION info;
    bool plain = GetFileType(handle) == FILE_TYPE_DISK &&
                 GetFileInformationByHandle(handle, &info) && info.nNumberOfLinks == 1 &&
                 !IsFolder(info.dwFileAttributes) && !IsLink(info.dwFileAttributes);
    if (!plain || !SetEndOfFile(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
    return BinaryStream(handle, _O_WRONLY, "wb");
}

int32_t WinCarryOverEntries(const char* from, const char* to) {
    if (!from || !to) return 0;
    DWORD attributes = GetFileAttributesA(from);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 1;
    if (!IsFolder(attributes) || IsLink(attributes)) return 0;
    return CarryFolder(from, to, 0) ? 1 : 0;
}

FILE* WinCreateNewFileIn(const char* folder, char* path, int32_t pathSize) {
    if (!folder || !*folder) return nullptr;
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        std::string name = FreshName(std::string(folder) + "\\");
        if (!CopyOut(name, path, pathSize)) return nullptr;
        FILE* file = WinCreateNewFile(path);
        DWORD error = GetLastError();
        if (file != nullptr || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
            return file;
    }
    return nullptr;
}

int32_t WinReplaceFile(const char* from, const char* to) {
    if (!from || !to || !*from || !*to) return 0;
    DWORD attributes = GetFileAttributesA(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && IsFolder(attributes) && !IsLink(attributes))
        return 0;
    // A link at `to` is replaced as itself.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 1 : 0;
}

int32_t WinRemoveFile(const char* path) {
    if (!path || !*path) return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 1;
    if (IsFolder(attributes)) return IsLink(attributes) && RemoveDirectoryA(path) ? 1 : 0;
    return DeleteFileA(path) ? 1 : 0;
}

int32_t WinReplaceState(const char* path) {
    if (!path || !*path) return WIN_REPLACE_FREE;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || IsFolder(attributes) || IsLink(attributes))
        return WIN_REPLACE_FREE;
    if (attributes & FILE_ATTRIBUTE_READONLY) return WIN_REPLACE_READ_ONLY;
    HANDLE handle = CreateFileA(path, GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return WIN_REPLACE_FREE;
    }
    DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return WIN_REPLACE_HELD;
    return error == ERROR_ACCESS_DENIED ? WIN_REPLACE_READ_ONLY : WIN_REPLACE_FREE;
}

int32_t WinFolderHeld(const char* path) {
    if (!path || !*path) return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !IsFolder(attributes)) return 0;
    return FolderHeld(path, 0) ? 1 : 0;
}

// Windows cannot exchange two names: `target` moves aside, `fresh` takes its place, and what
// was at `target` ends at `fresh`'s name. Between the first two moves nothing is at `target`.
int32_t WinReplaceFolder(const char* fresh, const char* target) {
    if (!fresh || !target || !*fresh || !*target) return 0;
    if (GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES)
        return MoveFileExA(fresh, target, 0) ? 1 : 0;
    std::string aside = std::string(fresh) + "~";
    if (!MoveFileExA(target, aside.c_str(), 0)) return 0;
    if (!MoveFileExA(fresh, target, 0)) {
        MoveFileExA(aside.c_str(), target, 0);
        return 0;
    }
    MoveFileExA(aside.c_str(), fresh, 0);
    return 1;
}

int32_t WinRemoveFolderTree(const char* path) {
    if (!path || !*path) return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 1;
    if (!IsFolder(attributes) || IsLink(attributes)) return 0;  // not a folder: it stays
    return RemoveEntry(path, attributes, 0) ? 1 : 0;
}

}  // extern "C"
