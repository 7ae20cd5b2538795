// The rendered page as a person sees it: headless Chromium opens the HTML page of the
// sample, which holds Verovio's page, and takes a screenshot of its first page, which must
// have the window's size and must not be blank.
// Skipped when Chromium is not installed (ZORVE_WITH_BROWSER=1 scripts/setup.sh installs it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Quote;
using clitest::Result;
using clitest::Zorve;
using testsupport::ReadFile;
using testsupport::TempDir;

std::string FindChromium() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (const char* name : {"chromium", "chromium-browser"}) {
        size_t start = 0;
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos) end = folders.size();
            std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
    }
    return std::string();
}

// Screenshots `page` at width x height into `png`, with a profile of its own.
bool Screenshot(const std::string& chromium, const TempDir& dir, const std::string& page, int width,
                int height, const std::string& png) {
    std::string command = "timeout 120 " + Quote(chromium) +
                          " --headless --disable-gpu --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --hide-scrollbars"
                          " --user-data-dir=" +
                          Quote(dir.file("profile"));
    if (geteuid() == 0) command += " --no-sandbox";  // Chromium refuses to run as root otherwise
    command += " --window-size=" + std::to_string(width) + "," + std::to_string(height) +
               " --screenshot=" + Quote(png) + " " + Quote("file://" + page) + " >" +
               Quote(dir.file("chromium.log")) + " 2>&1 </dev/null";
    return std::system(command.c_str()) == 0;
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t)(uint8_t)bytes[at] << 24 | (uint32_t)(uint8_t)bytes[at + 1] << 16 |
           (uint32_t)(uint8_t)bytes[at + 2] << 8 | (uint32_t)(uint8_t)bytes[at + 3];
}

TEST(RenderScreenshot, SamplePageRendersInChromium) {
    std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP()
            << "chromium is not installed; ZORVE_WITH_BROWSER=1 scripts/setup.sh installs it";
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--html", dir.file("sample.html")});
    ASSERT_EQ(r.status, 0) << r.err;
    // A window as wide as an A4 page at 96 pixels to the inch, and as high as its first page.
    std::string page = ReadFile(dir.file("sample.html"));
    ASSERT_EQ(clitest::Count(page, "<div class=\"page\">"), 1);
    ASSERT_NE(page.find("viewBox=\"0 0 210 297\""), std::string::npos);
    const int width = 794, pageHeight = 1123;
    testsupport::WriteFile(
        dir.file("blank.html"),
        "<!DOCTYPE html><html><body style=\"margin:0;background:#fff\"></body></html>");

    ASSERT_TRUE(Screenshot(chromium, dir, dir.file("sample.html"), width, pageHeight,
                           dir.file("sample.png")))
        << ReadFile(dir.file("chromium.log"));
    ASSERT_TRUE(
        Screenshot(chromium, dir, dir.file("blank.html"), width, pageHeight, dir.file("blank.png")))
        << ReadFile(dir.file("chromium.log"));
    std::string png = ReadFile(dir.file("sample.png"));
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(BigEndian32(png, 16), (uint32_t)width);  // the IHDR chunk's width and height
    EXPECT_EQ(BigEndian32(png, 20), (uint32_t)pageHeight);
    // A page of music compresses far worse than a white page of the same size.
    std::string blank = ReadFile(dir.file("blank.png"));
    ASSERT_FALSE(blank.empty());
    EXPECT_GT(png.size(), 4 * blank.size()) << "the screenshot looks blank";
}

}  // namespace
