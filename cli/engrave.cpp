#include "cli/engrave.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>

#include <pugixml.hpp>

#include "cli/beat_beams.h"
#include "cli/child_process.h"
#include "cli/engraver_place.h"
#include "musicxml/host_score.h"
#include "musicxml/musicxml_writer.h"
#include "musicxml/symbol_meanings.h"
#include "platform/mapping_table_lines.h"
#include "platform/regular_file.h"

namespace zcli {

namespace {

constexpr int kMostPages = 10000;
// Longer texts than this run far off any page, and laying out their letters would take
// minutes: they are cut, and the cut is said.
constexpr size_t kLongestText = 1000;
// A staff of thousands of lines would take the engraver minutes to draw; more than this is
// drawn with this many.
constexpr int kMostStaffLines = 16;
constexpr size_t kLargestPages = 1024u << 20;  // all pages' SVG as the engraver writes them

// A folder of its own under $TMPDIR (else /tmp) for the score and the pages; removed with
// everything in it when the render is done.
class WorkFolder {
public:
    WorkFolder() {
        const char* base = getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zorve-render-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Cuts every text of the score to kLongestText characters (never inside a UTF-8 sequence)
// and says how many were cut.
void CutLongTexts(pugi::xml_node node, int* cut) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) {
            CutLongTexts(child, cut);
            continue;
        }
        std::string text = child.value();
        size_t characters = 0, at = 0;
        for (; at < text.size(); ++at)
            if (((unsigned char)text[at] & 0xC0) != 0x80 && ++characters > kLongestText) break;
        if (at == text.size()) continue;
        child.set_value((text.substr(0, at) + "\xE2\x80\xA6").c_str());
        ++*cut;
    }
}

// Draws every staff of more than kMostStaffLines lines with that many, and says so.
void BoundStaffLines(const pugi::xml_document& doc) {
    for (pugi::xpath_node found : doc.select_nodes("//staff-details/staff-lines")) {
        pugi::xml_node lines = found.node();
        int count = lines.text().as_int();
        if (count <= kMostStaffLines) continue;
        fprintf(stderr, "zorve: render: a staff of %d lines is drawn with %d\n", count,
                kMostStaffLines);
        lines.text().set(kMostStaffLines);
    }
}

std::string ScoreAsMusicXml(const zhost::Document& document, const std::string& table) {
    zmusicxml::SymbolMeanings meanings = zmusicxml::BridgeMeanings();
    std::string text = zhost::ReadMappingTable(table);
    if (!text.empty()) meanings = zmusicxml::MeaningsOfTable(text);
    pugi::xml_document doc;
    zmusicxml::WriteMusicXml(zmusicxml::LoadHostScore(document), &doc, meanings);
    AddBeatBeams(&doc);
    BoundStaffLines(doc);
    int cut = 0;
    CutLongTexts(doc, &cut);
    if (cut > 0)
        fprintf(stderr, "zorve: render: %d text%s of more than %zu characters cut to %zu\n", cut,
                cut == 1 ? "" : "s", kLongestText, kLongestText);
    std::ostringstream xml;
    doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
    return xml.str();
}

// The engraver's last line on standard error, as the reason it gives.
std::string LastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t start = text.find_last_of('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

int EngraveDocument(const zhost::Document& document, const EngraveRequest& request,
                    std::vector<std::string>* pages, std::string* error) {
    EngraverPlace engraver;
    if (!FindEngraver(&engraver, error)) return 2;
    WorkFolder work;
    if (work.path().empty()) {
        *error = "render: cannot make a temporary folder for the engraver";
        return 1;
    }
    const std::string score = work.path() + "/score.musicxml";
    std::string problem;
    if (!zhost::ReplaceFile(score, ScoreAsMusicXml(document, request.table), &problem)) {
        *error = "render: the score for the engraver " + problem;
        return 1;
    }
    std::ostringstream width, height;
    width << request.page.widthMm;
    height << request.page.heightMm;
    ChildResult run =
        RunChild(engraver.node, {engraver.script, score, work.path(), width.str(), height.str()},
                 request.seconds);
    if (!run.started) {
        *error = "render: cannot start " + engraver.node;
        return 1;
    }
    if (run.timedOut) {
        *error = "render: Verovio did not finish the pages within " +
                 std::to_string(request.seconds) + " s and was stopped (--time-limit)";
        return 1;
    }
    int count = atoi(run.out.c_str());
    if (run.status != 0 || count < 1 || count > kMostPages) {
        std::string reason = LastLine(run.err);
        *error = "render: " + (reason.empty() ? "the engraver failed" : reason);
        return 1;
    }
    pages->clear();
    size_t left = kLargestPages;
    for (int page = 1; page <= count; ++page) {
        std::string svg;
        std::string path = work.path() + "/page-" + std::to_string(page) + ".svg";
        if (!zhost::ReadRegularFile(path, left, &svg, &problem)) {
            *error = "render: page " + std::to_string(page) + " of the engraver " + problem;
            return 1;
        }
        left -= svg.size();
        pages->push_back(std::move(svg));
    }
    return 0;
}

}  // namespace zcli
