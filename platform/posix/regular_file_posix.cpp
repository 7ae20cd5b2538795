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

bool ReplaceFile(const std::string& path, const std::string& text, std::string* problem) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor file{mkstemp(name.data())};
    if (file.fd < 0) {
        *problem = "cannot be written (" + SystemError() + ")";
        return false;
    }
    // mkstemp makes the file for its owner alone; it gets the usual permissions instead.
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(file.fd, 0666 & ~mask) == 0 && WriteAll(file.fd, text) && fsync(file.fd) == 0;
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

}  // namespace zhost
