// The progress bar: nothing for a command that is over within a moment, then a bar redrawn
// at a bounded rate and completed at the end of each display; alerts start a line of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/progress_bar.h"

namespace {

using zcli::ProgressBar;
using Ms = std::chrono::milliseconds;

// A bar writing into memory, with the times of its steps given in milliseconds.
class Bar {
public:
    Bar() : out_(open_memstream(&buffer_, &size_)), bar_(out_, start_) {}
    ~Bar() {
        fclose(out_);
        free(buffer_);
    }
    void step(long step, long total, int ms) { bar_.step(step, total, start_ + Ms(ms)); }
    ProgressBar& bar() { return bar_; }
    std::string text() {
        fflush(out_);
        return std::string(buffer_, size_);
    }

private:
    ProgressBar::Clock::time_point start_ = ProgressBar::Clock::now();  // the command's start
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* out_;
    ProgressBar bar_;
};

std::string Drawn(long step, long total, int filled) {
    return "\r[" + std::string(filled, '#') + std::string(40 - filled, '.') + "] " +
           std::to_string(step) + "/" + std::to_string(total);
}

TEST(ProgressBar, AQuickRunDrawsNothing) {
    Bar bar;
    for (int s = 1; s <= 8; ++s) bar.step(s, 8, 30 * s);  // done 240 ms after the start
    bar.bar().end();
    bar.bar().interrupt();
    EXPECT_EQ(bar.text(), "");
}

TEST(ProgressBar, ALongRunShowsTheBarAtABoundedRateAndCompletesIt) {
    Bar bar;
    bar.step(1, 4, 100);  // the document took 100 ms to load
    bar.step(2, 4, 200);  // still within the moment
    bar.step(3, 4, 400);  // drawn
    bar.step(4, 4, 420);  // the last step is always drawn
    bar.bar().end();
    // A second display of the same run (the next staff) is drawn from its first step on,
    // at most every 50 ms.
    bar.step(1, 2, 500);
    bar.step(1, 2, 520);
    bar.bar().interrupt();  // an alert: the line ends
    bar.step(2, 2, 600);
    bar.bar().end();
    EXPECT_EQ(bar.text(), Drawn(3, 4, 30) + Drawn(4, 4, 40) + Drawn(4, 4, 40) + "\n" +
                              Drawn(1, 2, 20) + "\n" + Drawn(2, 2, 40) + Drawn(2, 2, 40) + "\n");
}

TEST(ProgressBar, OddTotalsStayInsideTheBar) {
    Bar bar;
    bar.step(5, 3, 400);   // more steps than announced
    bar.step(-1, 0, 500);  // a display without steps
    bar.bar().end();
    EXPECT_EQ(bar.text(), Drawn(5, 3, 40) + Drawn(-1, 0, 40) + Drawn(-1, 0, 40) + "\n");
}

}  // namespace
