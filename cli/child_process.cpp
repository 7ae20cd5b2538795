#include "cli/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zcli {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, never below zero.
int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? (int)left.count() : 0;
}

// Reads what is there, keeping the last kChildOutputLimit bytes (a program's reason for
// failing comes last); false at the end of the stream.
bool Drain(int fd, std::string* text) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    text->append(buffer, (size_t)n);
    if (text->size() > kChildOutputLimit) text->erase(0, text->size() - kChildOutputLimit);
    return true;
}

[[noreturn]] void BecomeChild(const std::string& program, const std::vector<std::string>& arguments,
                              int out, int err) {
    setpgid(0, 0);  // a group of its own, so that a kill reaches whatever it starts
    int none = open("/dev/null", O_RDONLY);
    if (none >= 0) dup2(none, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    const char* reason = strerror(errno);
    if (write(2, "cannot run ", 11) < 0 || write(2, reason, strlen(reason)) < 0) _exit(127);
    _exit(127);
}

// Reads the child's output and errors until it closes both or the deadline passes.
void ReadUntilClosed(int out, int err, Clock::time_point deadline, ChildResult* result) {
    struct pollfd streams[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&result->out, &result->err};
    int open = 2;
    while (open > 0 && !result->timedOut) {
        int left = MillisecondsLeft(deadline);
        if (left == 0) {
            result->timedOut = true;
            break;
        }
        int ready = poll(streams, 2, left);
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (!Drain(streams[i].fd, texts[i])) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    for (const struct pollfd& stream : streams)
        if (stream.fd >= 0) close(stream.fd);
}

// Waits for the child to end, killing its process group at the deadline; its raw status.
int AwaitChild(pid_t pid, Clock::time_point deadline, ChildResult* result) {
    int raw = 0;
    pid_t ended = 0;
    while (!result->timedOut && (ended = waitpid(pid, &raw, WNOHANG)) == 0) {
        if (MillisecondsLeft(deadline) == 0)
            result->timedOut = true;
        else
            usleep(10000);
    }
    if (result->timedOut || ended < 0) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    return raw;
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     int seconds) {
    ChildResult result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    pid_t pid = fork();
    if (pid == 0) BecomeChild(program, arguments, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    setpgid(pid, pid);  // also here, so that the group exists whichever side runs first
    result.started = true;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    ReadUntilClosed(out[0], err[0], deadline, &result);
    // Its output is closed; it still has until the deadline to end.
    int raw = AwaitChild(pid, deadline, &result);
    if (!result.timedOut && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    return result;
}

}  // namespace zcli
