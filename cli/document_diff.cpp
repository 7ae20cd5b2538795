/*
 * Builds the full list of differences between two documents. CompareDocuments starts from the list
 * that CompareViews returns, then reads both documents as ScoreFacts and appends what differs in
 * measure texts, staff names, attachments and upper layers. Values are turned into text first, and
 * Found adds a Difference when the two texts are unequal, so the text that decides equality is
 * also the text shown. Measures, staves and figures are paired by position up to the shorter side,
 * not matched by content.
 */
#include "cli/document_diff.h"

#include <algorithm>

#include "cli/score_compare.h"
#include "cli/score_model.h"
#include "cli/show_score.h"

namespace zcli {

namespace {

// The quotes keep a real text apart from a missing one: a lyric that reads none comes out in
// quotes and so still differs from an empty lyric.
std::string Quoted(const std::string& text) { return text.empty() ? "none" : "\"" + text + "\""; }

// A list of texts as one value: "none" when empty.
std::string Listed(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Signs come first, then plain texts, each in stored order. The joined lists are compared as text,
// so the same items in another order count as a difference. A shape is identified by its number,
// as in "shape 5", and other signs by their quoted text.
std::vector<std::string> ExpressionTexts(const std::vector<SignFacts>& signs,
                                         const std::vector<std::string>& texts) {
    std::vector<std::string> items;
    for (const SignFacts& sign : signs)
        items.push_back(sign.shape ? "shape " + std::to_string(sign.number)
                                   : "\"" + sign.text + "\"");
    for (const std::string& text : texts) items.push_back("\"" + text + "\"");
    return items;
}

class Found {
public:
    // The list is borrowed, not owned, and must outlive this object.
    explicit Found(std::vector<Difference>* out) : out_(out) {}
    void check(Aspect aspect, const std::string& place, const char* what, const std::string& a,
               const std::string& b) {
        // For place "measure 3", what "ending", a "no" and b "yes", the line reads "measure 3:
        // ending no -> yes".
        if (a != b) out_->push_back({aspect, place + ": " + what + " " + a + " -> " + b});
    }

private:
    std::vector<Difference>* out_;
};

void CompareMeasureTexts(const MeasureFacts& a, const MeasureFacts& b, const std::string& place,
                         Found& found) {
    found.check(Aspect::Endings, place, "ending", a.ending ? "yes" : "no", b.ending ? "yes" : "no");
    auto marks = [](const MeasureFacts& m) {
        std::vector<std::string> items;
        for (const RepeatMark& mark : m.repeatMarks) items.push_back(RepeatMarkText(mark));
        return Listed(items);
    };
    found.check(Aspect::RepeatTexts, place, "repeat texts", marks(a), marks(b));
    found.check(Aspect::Expressions, place, "measure expressions",
                Listed(ExpressionTexts(a.signs, a.texts)),
                Listed(ExpressionTexts(b.signs, b.texts)));
}

void CompareAttachments(const FigureFacts& a, const FigureFacts& b, const std::string& place,
                        Found& found) {
    found.check(Aspect::Lyrics, place, "lyric", Quoted(a.lyric), Quoted(b.lyric));
    found.check(Aspect::ChordSymbols, place, "chord symbol", Quoted(a.chordSymbol),
                Quoted(b.chordSymbol));
    found.check(Aspect::Expressions, place, "expressions",
                Listed(ExpressionTexts(a.signs, a.texts)),
                Listed(ExpressionTexts(b.signs, b.texts)));
    auto articulations = [](const FigureFacts& f) {
        std::vector<std::string> items;
        for (int number : f.articulations) items.push_back(std::to_string(number));
        return Listed(items);
    };
    found.check(Aspect::Articulations, place, "articulations", articulations(a), articulations(b));
}

std::string LayerText(const std::vector<FigureFacts>& figures) {
    std::vector<std::string> items;
    for (const FigureFacts& figure : figures) items.push_back(FigureText(figure));
    return Listed(items);
}

void CompareStaff(const StaffFacts& a, const StaffFacts& b, const std::string& slot, Found& found) {
    found.check(Aspect::StaffNames, slot, "full name", Quoted(a.name), Quoted(b.name));
    found.check(Aspect::StaffNames, slot, "short name", Quoted(a.shortName), Quoted(b.shortName));
    // Measures past the end of the shorter staff are not visited, which also keeps the indexing
    // below in range.
    size_t measures = std::min(a.measures.size(), b.measures.size());
    for (size_t m = 0; m < measures; ++m) {
        const std::string place = slot + ", measure " + std::to_string(m + 1);
        for (int layer = 0; layer < kScoreLayers; ++layer) {
            const std::vector<FigureFacts>& fa = a.measures[m].layers[layer];
            const std::vector<FigureFacts>& fb = b.measures[m].layers[layer];
            const std::string at = place + ", layer " + std::to_string(layer + 1);
            // The layer index counts from 0, the printed one from 1. From kLayersCarried on, a
            // layer is compared as one text, so several changed figures in it give a single
            // difference.
            if (layer >= kLayersCarried) {
                found.check(Aspect::UpperLayers, at, "figures", LayerText(fa), LayerText(fb));
                continue;
            }
            // In the lower layers only the attachments are compared here. Pairing is by index, so
            // a figure inserted at the front of one side shifts all later pairs.
            for (size_t i = 0; i < std::min(fa.size(), fb.size()); ++i)
                CompareAttachments(fa[i], fb[i], at + ", figure " + std::to_string(i + 1), found);
        }
    }
}

}  // namespace

std::vector<Difference> CompareDocuments(const zhost::Document& a, const zhost::Document& b) {
    // This has to come first: Found appends to the same vector, which puts its differences behind
    // those of the score comparison.
    std::vector<Difference> differences = CompareViews(ReadScoreView(a), ReadScoreView(b));
    const ScoreFacts fa = ReadScoreFacts(a), fb = ReadScoreFacts(b);
    Found found(&differences);
    for (size_t m = 0; m < std::min(fa.measures.size(), fb.measures.size()); ++m)
        CompareMeasureTexts(fa.measures[m], fb.measures[m], "measure " + std::to_string(m + 1),
                            found);
    for (size_t s = 0; s < std::min(fa.staves.size(), fb.staves.size()); ++s)
        CompareStaff(fa.staves[s], fb.staves[s], "slot " + std::to_string(s + 1), found);
    return differences;
}

}  // namespace zcli
