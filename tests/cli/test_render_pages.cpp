// `zorve render` as files: one SVG per page of the paper's size, the HTML page that holds
// them, PNG and PDF pages, the sample's first page against a committed image, and outputs
// that are written whole through a rename or not at all.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Count;
using clitest::Result;
using clitest::Zorve;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;

// A MusicXML score of one piano part and `measures` measures of sixteenths in both hands.
std::string LongScore(int measures) {
    std::string notes;
    for (int staff = 1; staff <= 2; ++staff) {
        if (staff == 2) notes += "<backup><duration>16</duration></backup>";
        for (int i = 0; i < 16; ++i)
            notes += "<note><pitch><step>" + std::string(1, "CDEFGAB"[i % 7]) + "</step><octave>" +
                     (staff == 1 ? "5" : "3") + "</octave></pitch><duration>1</duration><voice>" +
                     std::to_string(staff) + "</voice><type>16th</type><staff>" +
                     std::to_string(staff) + "</staff></note>";
    }
    std::string xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
        "<score-part id=\"P1\"><part-name>Piano</part-name></score-part></part-list>"
        "<part id=\"P1\">";
    for (int m = 1; m <= measures; ++m) {
        xml += "<measure number=\"" + std::to_string(m) + "\">";
        if (m == 1)
            xml +=
                "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4"
                "</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign>"
                "<line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef>"
                "</attributes>";
        xml += notes + "</measure>";
    }
    return xml + "</part></score-partwise>\n";
}

// A PNG's width and height, from its header.
std::pair<int, int> PngSize(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size = {cairo_image_surface_get_width(image),
                                cairo_image_surface_get_height(image)};
    cairo_surface_destroy(image);
    return size;
}

// The sample fills one page of either paper; each page is a drawing of the paper's size
// with a viewBox of its proportions, and Verovio's footer is left out.
TEST(RenderPages, EachPageIsAnSvgOfThePapersSize) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("a4.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string a4 = ReadFile(dir.file("a4.svg"));
    EXPECT_EQ(a4.rfind("<svg width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\"", 0), 0u)
        << a4.substr(0, 200);
    EXPECT_NE(a4.find("Engraved by Verovio"), std::string::npos);
    EXPECT_EQ(Count(a4, "class=\"pgFoot"), 0);
    EXPECT_FALSE(FileExists(dir.file("a4-2.svg")));
    std::string error;
    EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("a4.svg"), &error)) << error;

    r = Zorve(dir,
              {"render", clitest::Sample(), "--page", "Letter", "--svg", dir.file("letter.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        ReadFile(dir.file("letter.svg")).rfind("<svg width=\"215.9mm\" height=\"279.4mm\"", 0), 0u);
    r = Zorve(dir, {"render", clitest::Sample(), "--page", "a3", "--svg", dir.file("a3.svg")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zorve: render: unknown paper size \"a3\" (--page takes a4, letter)\n");
    EXPECT_FALSE(FileExists(dir.file("a3.svg")));
}

// A score of several pages: SVG, PNG and the HTML page get one of each per page, named as
// OUT.svg, OUT-2.svg, ...; the PDF holds them all.
TEST(RenderPages, EveryFormHoldsEveryPage) {
    TempDir dir;
    testsupport::WriteFile(dir.file("many.musicxml"), LongScore(60));
    Result r = Zorve(dir, {"from-musicxml", dir.file("many.musicxml"), "--save",
                           dir.file("many.json"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Zorve(dir, {"render", dir.file("many.json"), "--svg", dir.file("p.svg"), "--png",
                    dir.file("p.png"), "--pdf", dir.file("p.pdf"), "--html", dir.file("p.html")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(FileExists(dir.file("p-2.svg")));
    int pages = 2;
    while (FileExists(dir.file("p-" + std::to_string(pages + 1) + ".svg"))) ++pages;
    EXPECT_EQ(PngSize(dir.file("p.png")), std::make_pair(1240, 1754));  // A4 at 150 dpi
    EXPECT_EQ(PngSize(dir.file("p-" + std::to_string(pages) + ".png")), std::make_pair(1240, 1754));
    EXPECT_FALSE(FileExists(dir.file("p-" + std::to_string(pages + 1) + ".png")));
    std::string pdf = ReadFile(dir.file("p.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(
        Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page ") - Count(pdf, "/Type /Pages "),
        pages)
        << "pages in the PDF";
    std::string html = ReadFile(dir.file("p.html"));
    EXPECT_EQ(Count(html, "<div class=\"page\">"), pages);
    EXPECT_NE(html.find("<title>many.json</title>"), std::string::npos);

    r = Zorve(dir, {"render", clitest::Sample(), "--dpi", "72", "--page", "letter", "--png",
                    dir.file("small.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir.file("small.png")), std::make_pair(612, 792));
}

// The sample's first page as a person sees it, against the committed image: at most a few
// pixels in a thousand may differ (font rasterising may move an edge by a pixel).
// ZORVE_UPDATE_EXPECTED=1 writes the image anew.
TEST(RenderPages, SampleFirstPageMatchesTheCommittedImage) {
    TempDir dir;
    Result r =
        Zorve(dir, {"render", clitest::Sample(), "--dpi", "75", "--png", dir.file("page.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = std::string(ZORVE_TEST_DATA_DIR) + "/cli/expected/sample-page-1.png";
    if (std::getenv("ZORVE_UPDATE_EXPECTED"))
        testsupport::WriteFile(expected, ReadFile(dir.file("page.png")));
    cairo_surface_t* ours = cairo_image_surface_create_from_png(dir.file("page.png").c_str());
    cairo_surface_t* theirs = cairo_image_surface_create_from_png(expected.c_str());
    ASSERT_EQ(cairo_surface_status(theirs), CAIRO_STATUS_SUCCESS) << expected;
    int width = cairo_image_surface_get_width(ours), height = cairo_image_surface_get_height(ours);
    ASSERT_EQ(width, cairo_image_surface_get_width(theirs));
    ASSERT_EQ(height, cairo_image_surface_get_height(theirs));
    cairo_surface_flush(ours);
    cairo_surface_flush(theirs);
    long differing = 0, inked = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* a = (const uint32_t*)(cairo_image_surface_get_data(ours) +
                                              y * cairo_image_surface_get_stride(ours));
        const uint32_t* b = (const uint32_t*)(cairo_image_surface_get_data(theirs) +
                                              y * cairo_image_surface_get_stride(theirs));
        for (int x = 0; x < width; ++x) {
            int grayA = (int)(a[x] & 0xFF), grayB = (int)(b[x] & 0xFF);
            inked += grayB < 128;
            differing += std::abs(grayA - grayB) > 96;
        }
    }
    cairo_surface_destroy(ours);
    cairo_surface_destroy(theirs);
    EXPECT_GT(inked, (long)width * height / 100) << "the committed page is not blank";
    EXPECT_LE(differing, (long)width * height / 500) << differing << " pixels differ";
}

TEST(RenderPages, RefusesAMissingOutputAndReportsAnUnwritableOne) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(
        r.err,
        "zorve: render needs --svg OUT.svg, --html OUT.html, --png OUT.png or --pdf OUT.pdf\n");
    // A folder that cannot be made: a file stands where it would be.
    testsupport::WriteFile(dir.file("file"), "x");
    for (const char* form : {"--svg", "--pdf"}) {
        r = Zorve(dir, {"render", clitest::Sample(), form, dir.file("file/out")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("zorve: " + dir.file("file/out") + " cannot be written (", 0), 0u)
            << r.err;
    }
    r = Zorve(dir, {"render", dir.file("missing.json"), "--svg", dir.file("out.svg")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(FileExists(dir.file("out.svg")));
}

// An output where a link stands replaces the link; the file it pointed to stays as it was.
TEST(RenderPages, AnOutputReplacesALinkInsteadOfWritingThroughIt) {
    TempDir dir;
    testsupport::WriteFile(dir.file("precious.txt"), "keep me");
    ASSERT_EQ(symlink(dir.file("precious.txt").c_str(), dir.file("out.pdf").c_str()), 0);
    Result r = Zorve(dir, {"render", clitest::Sample(), "--pdf", dir.file("out.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.file("precious.txt")), "keep me");
    EXPECT_EQ(ReadFile(dir.file("out.pdf")).rfind("%PDF-", 0), 0u);
    char target[16];
    EXPECT_EQ(readlink(dir.file("out.pdf").c_str(), target, sizeof target), -1) << "still a link";
}

}  // namespace
