// The document read as music for show, diff and render's checks: an expression of one
// character is a sign of the music font, whatever its length in UTF-8; longer ones are words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/score_model.h"
#include "platform/document_file.h"

namespace {

// One measure with one note, and expressions on it by their texts (as the document file
// gives them, in UTF-8).
zcli::ScoreFacts ScoreWithExpressions(const std::vector<std::string>& texts) {
    std::string records = R"({"kind": "staff", "staff": 1, "topLines": 5},
        {"kind": "measure", "measure": 1, "beats": 4, "beatDuration": 1024})";
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string n = std::to_string(i + 1);
        records += R"(, {"kind": "textExpressionDef", "definition": )" + n + R"(, "text": ")" +
                   texts[i] + R"("}, {"kind": "entryExpression", "entry": 1, "incident": )" +
                   std::to_string(i) + R"(, "definition": )" + n +
                   R"(, "flags": ["textExpression"]})";
    }
    std::string json =
        R"({"format": "zorve-host-document", "version": 1, "slots": [1], "records": [)" + records +
        R"(], "frames": [{"staff": 1, "measure": 1, "layer": 1, "entries": [{"number": 1,
        "duration": 4096, "flags": ["note"], "notes": [{"displacement": 0}],
        "marks": ["expressions"]}]}]})";
    zhost::Document document;
    zhost::LoadResult loaded = zhost::LoadDocumentText(json, document);
    EXPECT_TRUE(loaded.ok) << loaded.message;
    return zcli::ReadScoreFacts(document);
}

// pp, ff and sffz are single characters of the host's code page above 0x7F: two bytes each
// in UTF-8, and still one sign.
TEST(ScoreModel, OneCharacterExpressionsAreSignsWhateverTheirBytes) {
    zcli::ScoreFacts score =
        ScoreWithExpressions({"p", "\u00b9", "\u00c4", "\u00e7", "dolce", "\u00e9t\u00e9"});
    ASSERT_EQ(score.staves.size(), 1u);
    const zcli::FigureFacts& figure = score.staves[0].measures[0].layers[0].at(0);
    std::vector<std::string> signs;
    for (const zcli::SignFacts& sign : figure.signs) signs.push_back(sign.text);
    EXPECT_EQ(signs, (std::vector<std::string>{"p", "\u00b9", "\u00c4", "\u00e7"}));
    EXPECT_EQ(figure.texts, (std::vector<std::string>{"dolce", "\u00e9t\u00e9"}));
}

}  // namespace
