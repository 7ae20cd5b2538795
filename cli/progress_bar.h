// The progress bar `zorve` draws on a terminal while a plug-in's progress displays are open.
// A command that is over within a moment draws nothing, so quick exports and imports leave
// no trace; once the command has run for kProgressDelayMs (loading the document included),
// every display shows the bar, redrawn at most every kProgressRedrawMs and at its last step.
// Whether standard error is a terminal is decided once by the caller, which installs no bar
// otherwise.
#pragma once
#include <chrono>
#include <cstdio>

namespace zcli {

constexpr int kProgressDelayMs = 300;
constexpr int kProgressRedrawMs = 50;

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    // `start` is when the command began.
    ProgressBar(FILE* out, Clock::time_point start) : out_(out), started_(start) {}
    // One step of `total` (steps count from 1 in each display), at the time `now`.
    void step(long step, long total, Clock::time_point now);
    void step(long step, long total) { this->step(step, total, Clock::now()); }
    // The display closed: a bar on the line is completed and its line ended.
    void end();
    // Before an alert is printed: the bar's line is ended so the alert starts a line of its own.
    void interrupt();

private:
    void draw(long step, long total);

    FILE* out_;
    Clock::time_point started_;
    Clock::time_point drawn_;
    long lastStep_ = 0;
    long lastTotal_ = 0;
    bool onLine_ = false;  // the bar is the unfinished last line of the terminal
};

}  // namespace zcli
