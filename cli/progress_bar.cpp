/*
 * Redraws a bar in place on one line, with onLine_ telling whether that line still needs its
 * newline. After interrupt() the next step() skips the redraw interval.
 */
#include "cli/progress_bar.h"

#include <algorithm>

namespace zcli {

namespace {

const int kBarWidth = 40;

}  // namespace

void ProgressBar::step(long step, long total, Clock::time_point now) {
    // Recorded before the early returns, so end() can draw a step that was skipped.
    lastStep_ = step;
    lastTotal_ = total;
    if (now - started_ < std::chrono::milliseconds(kProgressDelayMs)) return;
    if (onLine_ && step < total && now - drawn_ < std::chrono::milliseconds(kProgressRedrawMs))
        return;
    drawn_ = now;
    draw(step, total);
}

void ProgressBar::end() {
    if (onLine_) draw(lastStep_, lastTotal_);
    interrupt();
}

void ProgressBar::interrupt() {
    if (onLine_) fputc('\n', out_);
    onLine_ = false;
    fflush(out_);
}

void ProgressBar::draw(long step, long total) {
    long done = std::min(std::max(step, 0L), total);
    // Step 3 of 8 fills 3 * 40 / 8 = 15 cells; a total of 0 fills all without dividing.
    int filled = total > 0 ? (int)(done * kBarWidth / total) : kBarWidth;
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    fprintf(out_, "\r[%s] %ld/%ld", bar, step, total);
    fflush(out_);
    onLine_ = true;
}

}  // namespace zcli
