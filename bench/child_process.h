// Running one benchmark case in a child process of its own, so that its heap and its peak
// resident size are its own; the case hands back a plain record through a pipe.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace zbench {

// Marks a result failed with its message (cut to the record's buffer).
template <typename Result>
void Fail(Result* result, const std::string& message) {
    result->ok = false;
    snprintf(result->error, sizeof result->error, "%s", message.c_str());
}

// `failed` names the case and is what comes back when the child gives no result.
template <typename Result, typename Work>
Result InChild(Result failed, Work work, int64_t* maxResidentKb) {
    int fds[2];
    if (pipe(fds) != 0) {
        Fail(&failed, "no pipe");
        return failed;
    }
    fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Result result = work();
        ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == (ssize_t)sizeof result ? 0 : 1);
    }
    close(fds[1]);
    Result result;
    ssize_t got = child > 0 ? read(fds[0], &result, sizeof result) : -1;
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    if (child > 0) wait4(child, &status, 0, &usage);
    if (maxResidentKb != nullptr) *maxResidentKb = usage.ru_maxrss;
    if (got != (ssize_t)sizeof result) {
        Fail(&failed, child > 0 ? "the case's process ended without a result (status " +
                                      std::to_string(status) + ")"
                                : std::string("cannot start the case's process"));
        return failed;
    }
    return result;
}

}  // namespace zbench
