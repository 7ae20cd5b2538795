// A program run as a child process for a bounded time, its output read back: the engraver
// behind `render` runs this way, so that nothing it does can make zorve hang.
#pragma once
#include <string>
#include <vector>

namespace zcli {

struct ChildResult {
    bool started = false;   // false: the program could not be run at all
    bool timedOut = false;  // killed when its time was up
    int status = -1;        // its exit status; -1 when it ended by a signal
    std::string out;        // the last kChildOutputLimit bytes it wrote on standard output
    std::string err;        // the same for standard error
};

constexpr size_t kChildOutputLimit = 64 << 10;

// Runs `program` with `arguments` (no shell: the arguments reach it as they are), standard
// input empty, for at most `seconds`; then it is killed with everything it started.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     int seconds);

}  // namespace zcli
