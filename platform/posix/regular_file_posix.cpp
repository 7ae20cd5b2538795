#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zhost {
namespace {

std::string SystemError() { return std::strerror(errno); }

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t limit, std::string* text,
                     std::string* problem) {
    // Non-blocking, so that opening a FIFO without a writer does not wait for one.
    Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        *problem = "cannot be read (" + SystemError() + ")";
        return false;
    }
    struct stat info;
    if (fstat(file.fd, &info) != 0) {
        *problem = "cannot be read (" + SystemError() + ")";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *problem = "is not a regular file";
        return false;
    }
    if ((uint64_t)info.st_size > limit) {
        *problem = "is larger than " + std::to_string(limit >> 20) + " MB";
        return false;
    }
    text->resize((size_t)info.st_size);
    size_t done = 0;
    while (done < text->size()) {
        ssize_t n = read(file.fd, &(*text)[done], text->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *problem = "cannot be read (" + SystemError() + ")";
            return false;
        }
        if (n == 0) break;  // the file got shorter while it was read
        done += (size_t)n;
    }
    text->resize(done);
    return true;
}

bool ReadRegularFilePrefix(const std::string& path, size_t count, std::string* text) {
    Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info;
    if (file.fd < 0 || fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    text->resize(count);
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(file.fd, &(*text)[done], count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += (size_t)n;
    }
    text->resize(done);
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string* problem,
                 MissingFolder missing) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && missing == MissingFolder::Make)
        std::filesystem::create_directories(parent, ignored);
    // A device stays what it is: renaming over /dev/null would take it away from everyone.
    struct stat old;
    bool exists = lstat(path.c_str(), &old) == 0;
    if (exists && (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode))) {
        *problem = "is a device, which is not replaced";
        return false;
    }
    // A file its owner made read-only is not replaced behind its back (as on Windows, where
    // the rename itself refuses).
    if (exists && S_ISREG(old.st_mode) && access(path.c_str(), W_OK) != 0) {
        *problem = "cannot be written (" + SystemError() + ")";
        return false;
    }
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor file{mkstemp(name.data())};
    if (file.fd < 0) {
        *problem = "cannot be written (" + SystemError() + ")";
        return false;
    }
    // mkstemp makes the file for its owner alone; it gets the permissions of the file it
    // replaces, or the usual ones.
    mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    if (exists && S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
    bool ok = fchmod(file.fd, mode) == 0 && WriteAll(file.fd, text) && fsync(file.fd) == 0;
    int error = ok ? 0 : errno;
    if (close(file.fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file.fd = -1;
    if (ok && rename(name.data(), path.c_str()) == 0) return true;
    if (ok) error = errno;
    *problem = "cannot be written (" + std::string(std::strerror(error)) + ")";
    unlink(name.data());
    return false;
}

bool RemoveRegularFile(const std::string& path, std::string* problem) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    *problem = "cannot be removed (" + SystemError() + ")";
    return false;
}

}  // namespace zhost
