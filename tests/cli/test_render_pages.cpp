// `zorve render` as pages: paper sizes, PNG and PDF output, the sample's first page against a
// committed image, and the engraving a reader relies on (beams, the clef change before its
// barline, endings clear of chord symbols, articulations and dynamics by the mapping table).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Count;
using clitest::Fixture;
using clitest::Result;
using clitest::Texts;
using clitest::Zorve;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using Strings = std::vector<std::string>;

// The number after the first `prefix` (`x1="`, `translate(`) that follows each `marker`.
std::vector<double> Numbers(const std::string& svg, const std::string& marker,
                            const std::string& prefix) {
    std::vector<double> numbers;
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        size_t value = svg.find(prefix, at);
        if (value == std::string::npos) break;
        numbers.push_back(std::atof(svg.c_str() + value + prefix.size()));
    }
    return numbers;
}

// The baselines of the texts of class `cls` (a text names its place before its class).
std::vector<double> TextBaselines(const std::string& svg, const std::string& cls) {
    std::vector<double> ys;
    const std::string marker = "class=\"" + cls + "\"";
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        size_t y = svg.find(" y=\"", svg.rfind("<text", at));
        ys.push_back(std::atof(svg.c_str() + y + 4));
    }
    return ys;
}

// A PNG's width and height, from its header.
std::pair<int, int> PngSize(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size = {cairo_image_surface_get_width(image),
                                cairo_image_surface_get_height(image)};
    cairo_surface_destroy(image);
    return size;
}

TEST(RenderPages, PaperSizesGivePagesOfTheirProportions) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("a4.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string a4 = ReadFile(dir.file("a4.svg"));
    EXPECT_EQ(Count(a4, "class=\"page\""), 2);
    EXPECT_EQ(Count(a4, "viewBox=\"0 0 1000 1414.3\""), 2);
    EXPECT_EQ(Count(a4, "class=\"page-number\""), 1);  // page 2 is numbered, page 1 is not
    r = Zorve(dir,
              {"render", clitest::Sample(), "--page", "Letter", "--svg", dir.file("letter.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(Count(ReadFile(dir.file("letter.svg")), "viewBox=\"0 0 1000 1294.1\""), 2);
    r = Zorve(dir, {"render", clitest::Sample(), "--page", "a3", "--svg", dir.file("a3.svg")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zorve: render: unknown paper size \"a3\" (--page takes a4, letter)\n");
    EXPECT_FALSE(FileExists(dir.file("a3.svg")));
}

TEST(RenderPages, PngAndPdfHoldEveryPage) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--png", dir.file("minuet.png"), "--pdf",
                           dir.file("minuet.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir.file("minuet.png")), std::make_pair(1240, 1754));  // A4 at 150 dpi
    EXPECT_EQ(PngSize(dir.file("minuet-2.png")), std::make_pair(1240, 1754));
    EXPECT_FALSE(FileExists(dir.file("minuet-3.png")));
    std::string pdf = ReadFile(dir.file("minuet.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(
        Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page ") - Count(pdf, "/Type /Pages "), 2)
        << "pages in the PDF";
    r = Zorve(dir, {"render", clitest::Sample(), "--dpi", "72", "--page", "letter", "--png",
                    dir.file("small.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir.file("small.png")), std::make_pair(612, 792));
    r = Zorve(dir, {"render", clitest::Sample(), "--pdf", dir.file("no/such/folder/out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("zorve: cannot write ", 0), 0u) << r.err;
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

TEST(RenderEngraving, BeamsClefChangesAndSlursOverSystems) {
    TempDir dir;
    Result r = Zorve(dir, {"render", Fixture("render_engraving.json"), "--svg", dir.file("e.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = ReadFile(dir.file("e.svg"));
    // Two eighths on beat 1: one beam; two sixteenths and an eighth on beat 2: a beam and a
    // second one over the sixteenths; the eighth before the rest keeps its flag.
    EXPECT_EQ(Count(svg, "class=\"beam\""), 3);
    // The clef change of measure 2 stands before the barline that ends measure 1.
    std::vector<double> clefs = Numbers(svg, "data-clef=\"bass\"", "translate(");
    std::vector<double> barlines = Numbers(svg, "class=\"barline\"", "x1=\"");
    ASSERT_FALSE(clefs.empty());  // the change, then each system's own clef
    ASSERT_FALSE(barlines.empty());
    EXPECT_LT(clefs[0], barlines[0]);
    // The slur from measure 2 to measure 12 runs over two systems: each piece stays near its
    // own system's staff instead of where the slur began.
    ASSERT_EQ(Count(svg, "class=\"slur\""), 2);
    for (size_t at = svg.find("class=\"system\""); at != std::string::npos;) {
        size_t next = svg.find("class=\"system\"", at + 1);
        std::string system =
            svg.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::vector<double> staff = Numbers(system, "class=\"staff\"", "y1=\"");
        ASSERT_FALSE(staff.empty());
        for (double y : Numbers(system, "class=\"slur\" d=\"M ", ","))
            EXPECT_LT(std::abs(y - staff[0]), 80) << "a slur drawn away from its system";
        at = next;
    }
}

// The minuet with its mapping table beside it: staccato dots, accents, a tenuto, a
// martellato and fermatas, and the dynamics p, f (a measure's), mf and sfz by the table's names; without
// a table the articulations show their numbers and the dynamics the font's characters.
TEST(RenderEngraving, ArticulationsAndDynamicsAreNamedByTheMappingTable) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("s.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = ReadFile(dir.file("s.svg"));
    EXPECT_EQ(Count(svg, "data-sign=\"STACCATO\""), 4);
    EXPECT_EQ(Count(svg, "data-sign=\"ACCENTO\""), 2);
    EXPECT_EQ(Count(svg, "data-sign=\"TENUTO\""), 1);
    EXPECT_EQ(Count(svg, "data-sign=\"MARTELLATO\""), 1);
    EXPECT_EQ(Count(svg, "data-sign=\"SHORT\""), 2);  // the fermatas
    EXPECT_EQ(Count(svg, "data-sign=\"\""), 0);
    EXPECT_EQ(Texts(svg, "dynamic"), (Strings{"p", "f", "mf", "sfz"}));  // f is a measure's
    r = Zorve(dir, {"render", clitest::Sample(), "--table", dir.file("none.tab"), "--svg",
                    dir.file("bare.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bare = ReadFile(dir.file("bare.svg"));
    EXPECT_EQ(Count(bare, "data-sign=\"STACCATO\""), 0);
    EXPECT_EQ(Count(bare, "class=\"articulation\""), Count(svg, "class=\"articulation\""));
    EXPECT_EQ(Texts(bare, "dynamic"), (Strings{"p", "f", "F", "S"}));
}

// Each ending's bracket stands above every chord symbol of its system, "To Coda" reads as
// a musician writes it.
TEST(RenderEngraving, EndingsStandClearOfChordSymbols) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("s.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = ReadFile(dir.file("s.svg"));
    int endings = 0;
    for (size_t at = svg.find("class=\"system\""); at != std::string::npos;) {
        size_t next = svg.find("class=\"system\"", at + 1);
        std::string system =
            svg.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::vector<double> chords = TextBaselines(system, "chord-symbol");
        // A text's y is its baseline; its number stands 11 below the bracket's line.
        for (double line : Numbers(system, "class=\"ending\"", "y1=\"")) {
            ++endings;
            for (double chord : chords)
                EXPECT_LT(line + 12, chord - 10) << "ending over a chord symbol";
        }
        at = next;
    }
    EXPECT_EQ(endings, 2);
    Strings jumps = Texts(svg, "jump");
    EXPECT_EQ(jumps, (Strings{"To Coda", "D.S. al Coda"}));
}

}  // namespace
