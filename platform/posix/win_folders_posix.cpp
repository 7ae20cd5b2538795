// The folder operations that put a package in place: a fresh folder beside the package, new
// files that are never opened through a link, carrying the entries the run does not write
// over from the previous folder, the exchange of the two folders, removing a folder, and the
// files replaced one by one inside a package folder that cannot be exchanged.
// Everything inside the folders is reached from an open folder by name, with links never
// followed, so that an entry swapped for a link cannot lead a write or a removal elsewhere.
#include "host/win_facilities.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Folders inside a package deeper than this are not carried over or removed: each level
// holds an open folder while the levels below it are worked on.
const int kDeepestFolder = 64;
// A fresh name is tried this often before the folder counts as impossible to make.
const int kFreshNameTries = 1000;
// A replace that another run keeps overtaking gives up after this many rounds.
const int kReplaceRounds = 8;

const int kFolderOpen = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool CopyOut(const std::string& text, char* buffer, int32_t size) {
    if (!buffer || size < 1 || text.size() >= (size_t)size) return false;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The short name a fresh folder or file gets: "." and a count, which no package takes (a
// package's name has a name part before its extension). The count runs on over both kinds.
std::string FreshName(const std::string& folder) {
    static unsigned counter = 0;
    return folder + ".zdf-" + std::to_string(++counter);
}

// Gives the open entry `fd` the owner and group of `original`; where the process may not give
// the owner away, at least the group (a member may). Left as it is where neither may be set.
void KeepOwner(int fd, const struct stat& original) {
    if (fchown(fd, original.st_uid, original.st_gid) != 0) fchown(fd, (uid_t)-1, original.st_gid);
}

// Calls `each(name)` for every entry of the open folder `folder` but "." and "..";
// false when the folder cannot be listed or `each` fails.
template <typename Each>
bool ForEachEntry(int folder, Each each) {
    int listing = openat(folder, ".", kFolderOpen);
    if (listing < 0) return false;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return false;
    }
    bool ok = true;
    while (ok) {
        errno = 0;
        struct dirent* item = readdir(dir);
        if (item == nullptr) {
            ok = errno == 0;
            break;
        }
        if (strcmp(item->d_name, ".") == 0 || strcmp(item->d_name, "..") == 0) continue;
        ok = each(item->d_name);
    }
    closedir(dir);
    return ok;
}

bool WriteWhole(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= (size_t)n;
    }
    return true;
}

// Copies the regular file `name` of `from` into a new file of that name in `to`, with its
// permissions and times. A copy that fails is removed again.
bool CopyFileAt(int from, int to, const char* name, const struct stat& info) {
    int in = openat(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno == ENOENT;  // gone meanwhile: nothing to carry
    struct stat opened;
    if (fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(in);
        return false;
    }
    int out = openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     info.st_mode & 07777);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteWhole(out, buffer, (size_t)n)) {
            ok = false;
            break;
        }
    }
    struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    futimens(out, times);
    KeepOwner(out, opened);
    fchmod(out, opened.st_mode & 07777);  // a change of owner may have cleared set-id bits
    if (close(out) != 0) ok = false;
    close(in);
    if (!ok) unlinkat(to, name, 0);
    return ok;
}

// A link whose further name cannot be made is made again with the same text.
bool CopyLinkAt(int from, int to, const char* name) {
    char text[4096];
    ssize_t n = readlinkat(from, name, text, sizeof text - 1);
    if (n < 0) return errno == ENOENT;
    text[n] = '\0';
    return symlinkat(text, to, name) == 0;
}

bool CarryFolder(int from, int to, int depth);

bool CarryEntry(int from, int to, const char* name, int depth) {
    struct stat info;
    // The new folder has its own entry of this name: the run wrote it.
    if (fstatat(to, name, &info, AT_SYMLINK_NOFOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    if (fstatat(from, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;

    if (S_ISDIR(info.st_mode)) {
        if (depth >= kDeepestFolder || mkdirat(to, name, 0700) != 0) return false;
        int inner = openat(from, name, kFolderOpen);
        int innerTo = openat(to, name, kFolderOpen);
        bool ok = inner >= 0 && innerTo >= 0 && CarryFolder(inner, innerTo, depth + 1);
        if (ok) KeepOwner(innerTo, info);
        ok = ok && fchmod(innerTo, info.st_mode & 07777) == 0;
        if (inner >= 0) close(inner);
        if (innerTo >= 0) close(innerTo);
        return ok;
    }
    // Without AT_SYMLINK_FOLLOW a link gets a further name as the link itself.
    if (linkat(from, name, to, name, 0) == 0) return true;
    if (errno == ENOENT) return true;
    // A file system without further names, or a folder on another one.
    if (S_ISREG(info.st_mode)) return CopyFileAt(from, to, name, info);
    if (S_ISLNK(info.st_mode)) return CopyLinkAt(from, to, name);
    if (S_ISFIFO(info.st_mode)) return mkfifoat(to, name, info.st_mode & 07777) == 0;
    return true;  // a device or a socket holds no data to keep
}

bool CarryFolder(int from, int to, int depth) {
    return ForEachEntry(from, [&](const char* name) { return CarryEntry(from, to, name, depth); });
}

bool RemoveContents(int folder, int depth) {
    return ForEachEntry(folder, [&](const char* name) {
        struct stat info;
        if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
        if (!S_ISDIR(info.st_mode)) return unlinkat(folder, name, 0) == 0 || errno == ENOENT;
        if (depth >= kDeepestFolder) return false;
        int inner = openat(folder, name, kFolderOpen);
        if (inner < 0) return false;
        bool ok = RemoveContents(inner, depth + 1);
        close(inner);
        return ok && unlinkat(folder, name, AT_REMOVEDIR) == 0;
    });
}

// Where the file system cannot exchange two names: `target` moves aside, `fresh` takes its
// place, and what was at `target` ends at `fresh`'s name. Between the first two renames
// nothing is at `target`.
bool ReplaceInTwoSteps(const std::string& fresh, const std::string& target) {
    std::string aside = fresh + "~";
    if (rename(target.c_str(), aside.c_str()) != 0) return false;
    if (rename(fresh.c_str(), target.c_str()) != 0) {
        rename(aside.c_str(), target.c_str());
        return false;
    }
    rename(aside.c_str(), fresh.c_str());
    return true;
}

}  // namespace

extern "C" {

int32_t WinEntryKind(const char* path) {
    struct stat info;
    if (!path || !*path || lstat(path, &info) != 0) return WIN_ENTRY_NONE;
    if (S_ISREG(info.st_mode)) return WIN_ENTRY_FILE;
    if (S_ISDIR(info.st_mode)) return WIN_ENTRY_FOLDER;
    if (S_ISLNK(info.st_mode)) return WIN_ENTRY_LINK;
    return WIN_ENTRY_OTHER;
}

int32_t WinResolvePath(const char* path, char* resolved, int32_t resolvedSize) {
    if (!path || !*path) return 0;
    char* real = realpath(path, nullptr);
    if (real == nullptr) return 0;
    bool fits = CopyOut(real, resolved, resolvedSize);
    free(real);
    return fits ? 1 : 0;
}

int32_t WinIsMountPoint(const char* path) {
    if (!path || !*path) return 0;
    std::string parent = std::string(path) + "/..";
    struct stat self, above;
    if (stat(path, &self) != 0 || stat(parent.c_str(), &above) != 0) return 0;
    // The root of a file system lies on another device than its parent, or is its own parent.
    return self.st_dev != above.st_dev || self.st_ino == above.st_ino ? 1 : 0;
}

int32_t WinCreateFolderBeside(const char* path, char* folder, int32_t folderSize) {
    if (!path || !*path) return 0;
    std::string whole = path;
    while (whole.size() > 1 && IsSeparator(whole.back())) whole.pop_back();
    size_t nameStart = whole.size();
    while (nameStart > 0 && !IsSeparator(whole[nameStart - 1])) --nameStart;
    // A hidden name, so that a folder a killed run leaves behind stays out of the way.
    std::string beside = whole.substr(0, nameStart);
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        std::string fresh = FreshName(beside);
        if (mkdir(fresh.c_str(), 0777) == 0) {
            if (CopyOut(fresh, folder, folderSize)) return 1;
            rmdir(fresh.c_str());
            return 0;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

FILE* WinCreateNewFile(const char* path) {
    if (!path || !*path) return nullptr;
    int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "w+");
    if (file == nullptr) close(fd);
    return file;
}

FILE* WinCreateNewFileIn(const char* folder, char* path, int32_t pathSize) {
    if (!folder || !*folder) return nullptr;
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        std::string name = FreshName(std::string(folder) + "/");
        if (!CopyOut(name, path, pathSize)) return nullptr;
        FILE* file = WinCreateNewFile(path);
        if (file != nullptr || errno != EEXIST) return file;
    }
    return nullptr;
}

int32_t WinReplaceFile(const char* from, const char* to) {
    if (!from || !to || !*from || !*to) return 0;
    return rename(from, to) == 0 ? 1 : 0;  // a link at `to` is replaced as itself
}

int32_t WinRemoveFile(const char* path) {
    if (!path || !*path) return 0;
    struct stat info;
    if (lstat(path, &info) != 0) return errno == ENOENT ? 1 : 0;
    if (S_ISDIR(info.st_mode)) return 0;
    return unlink(path) == 0 || errno == ENOENT ? 1 : 0;
}

int32_t WinReplaceState(const char* path) {
    struct stat info;
    if (!path || !*path || lstat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return WIN_REPLACE_FREE;
    // A file without any write permission is kept read-only even from a process that could
    // write it anyway (the superuser): its owner marked it so.
    if ((info.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0)
        return WIN_REPLACE_READ_ONLY;
    return WIN_REPLACE_FREE;  // an open file holds nothing up here
}

int32_t WinFolderHeld(const char*) { return 0; }

int32_t WinCarryOverEntries(const char* from, const char* to) {
    if (!from || !to) return 0;
    int source = open(from, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (source < 0) return errno == ENOENT ? 1 : 0;
    int destination = open(to, kFolderOpen);
    struct stat info;
    bool ok = destination >= 0 && fstat(source, &info) == 0 && CarryFolder(source, destination, 0);
    if (ok) KeepOwner(destination, info);
    ok = ok && fchmod(destination, info.st_mode & 07777) == 0;
    if (destination >= 0) close(destination);
    close(source);
    return ok ? 1 : 0;
}

int32_t WinReplaceFolder(const char* fresh, const char* target) {
    if (!fresh || !target || !*fresh || !*target) return 0;
    for (int round = 0; round < kReplaceRounds; ++round) {
        if (renameat2(AT_FDCWD, fresh, AT_FDCWD, target, RENAME_EXCHANGE) == 0) return 1;
        if (errno == EINVAL || errno == ENOSYS) {
            if (WinEntryKind(target) != WIN_ENTRY_NONE)
                return ReplaceInTwoSteps(fresh, target) ? 1 : 0;
        } else if (errno != ENOENT || WinEntryKind(fresh) != WIN_ENTRY_FOLDER) {
            return 0;
        }
        // Nothing at `target` yet: take the name unless another run took it meanwhile.
        if (renameat2(AT_FDCWD, fresh, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return 1;
        if (errno == EINVAL && rename(fresh, target) == 0) return 1;  // an empty folder at most
        if (errno != EEXIST && errno != ENOTEMPTY) return 0;
    }
    return 0;
}

int32_t WinRemoveFolderTree(const char* path) {
    if (!path || !*path) return 0;
    struct stat info;
    if (lstat(path, &info) != 0) return errno == ENOENT ? 1 : 0;
    if (!S_ISDIR(info.st_mode)) return 0;  // not a folder: whatever it is stays
    int folder = open(path, kFolderOpen);
    if (folder < 0) return 0;
    bool ok = RemoveContents(folder, 0);
    close(folder);
    return ok && rmdir(path) == 0 ? 1 : 0;
}

}  // extern "C"
