// The score reader: Latin-1 text, attribute access and the number rule, the not-implemented
// report, and what a parse reports for broken and hostile documents.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/util/PlatformUtils.hpp>

#include "import/report_log.h"
#include "import/score_reader.h"
#include "import/score_source.h"
#include "tests/import/test_attributes.h"
#include "tests/import/test_driver_fixture.h"

using importtest::ImportTest;
using importtest::Measures;
using importtest::ScoreDocument;
using testsupport::WriteFile;
using Texts = std::vector<std::string>;

struct LatinCase {
    const char* label;
    std::u16string text;
    std::string latin;
};

TEST(LatinText, ConvertsToLatin1AndReplacesTheRest) {
    const LatinCase cases[] = {
        {"ascii", u"TREBLE", "TREBLE"},
        {"latin-1", u"Fl\u00f6te", "Fl\xf6te"},
        {"outside latin-1", u"5 \u20ac", "5 ?"},
        {"surrogate pair is one character", u"a\U0001D11Eb", "a?b"},
        {"markup is not escaped", u"<&\">", "<&\">"},
        {"cut to 1023 bytes", std::u16string(5000, u'x'), std::string(1023, 'x')},
        {"31 bytes", std::u16string(31, u'y'), std::string(31, 'y')},
        {"32 bytes", std::u16string(32, u'z'), std::string(32, 'z')},
        {"long latin-1", std::u16string(40, u'\u00e9'), std::string(40, '\xe9')},
    };
    for (const LatinCase& c : cases) {
        LatinText text(c.text.c_str());
        EXPECT_EQ(std::string(text.c_str()), c.latin) << c.label;
        EXPECT_TRUE(text.equals(c.latin.c_str())) << c.label;
        // Short texts are held in the object, long ones on the heap: both must move whole.
        LatinText moved(std::move(text));
        EXPECT_EQ(std::string(moved.c_str()), c.latin) << c.label;
        EXPECT_TRUE(text.empty()) << c.label;
        LatinText assigned(u"old");
        assigned = std::move(moved);
        EXPECT_EQ(std::string(assigned.c_str()), c.latin) << c.label;
    }
    EXPECT_STREQ(LatinText(nullptr).c_str(), "");
    EXPECT_TRUE(LatinText(u"").empty());
    EXPECT_FALSE(LatinText(u"Note").equals("note"));
}

struct NumberCase {
    const char* text;
    int32_t value;
};

TEST(TextNumber, LeadingBlanksSignAndDigits) {
    const NumberCase cases[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+3", 3},
        {"\t42", 42},
        {"4.5", 4},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"99999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
    };
    xercesc::XMLPlatformUtils::Initialize();
    for (const NumberCase& c : cases) {
        EXPECT_EQ(TextNumber(c.text), c.value) << c.text;
        // Attribute numbers are read from the parser's string: the same rule must hold.
        auto attributes = std::make_unique<TestAttributes>(TestAttributes::Pairs{{"N", c.text}});
        EXPECT_EQ(AttributeNumber(*attributes, "N"), c.value) << c.text;
    }
    xercesc::XMLPlatformUtils::Terminate();
}

TEST(AttributeText, ByExactNameAbsentIsEmpty) {
    // The test's own attribute strings need the library.
    xercesc::XMLPlatformUtils::Initialize();
    auto attributes = std::make_unique<TestAttributes>(TestAttributes::Pairs{{"ID", "17"},
                                                                             {"id", "3"},
                                                                             {"TYPE", "TREBLE"},
                                                                             {"HEIGHT", "x"},
                                                                             {"HEAD_ALPHANUM", "7"},
                                                                             {"ID", "99"}});
    EXPECT_STREQ(AttributeText(*attributes, "TYPE").c_str(), "TREBLE");
    EXPECT_TRUE(AttributeText(*attributes, "Type").empty());
    EXPECT_TRUE(AttributeText(*attributes, "DURATION").empty());
    EXPECT_EQ(AttributeNumber(*attributes, "ID"), 17);  // the first of a name given twice
    EXPECT_EQ(AttributeNumber(*attributes, "id"), 3);
    EXPECT_EQ(AttributeNumber(*attributes, "HEIGHT"), 0);
    EXPECT_EQ(AttributeNumber(*attributes, "STAFF"), 0);
    // Names that begin like another are still told apart.
    EXPECT_TRUE(AttributeText(*attributes, "HEAD").empty());
    EXPECT_TRUE(AttributeText(*attributes, "I").empty());
    EXPECT_TRUE(AttributeText(*attributes, "HEIGHTS").empty());
    EXPECT_EQ(AttributeNumber(*attributes, "HEAD_ALPHANUM"), 7);
    // A name in a buffer of its own whose text changes is looked up by its text.
    char name[16] = "TYPE";
    EXPECT_STREQ(AttributeText(*attributes, name).c_str(), "TREBLE");
    snprintf(name, sizeof name, "%s", "ID");
    EXPECT_EQ(AttributeNumber(*attributes, name), 17);
    std::string longName(100, 'N');
    EXPECT_TRUE(AttributeText(*attributes, longName.c_str()).empty());
    attributes.reset();
    xercesc::XMLPlatformUtils::Terminate();
}

TEST(ReportNotImplemented, ShowsTheThreeTextsCutTo199) {
    zhost::CurrentSession().reset();
    zhost::CurrentSession().quiet = true;
    ReportNotImplemented("clef", "type", "VIOLA");
    std::string value(300, 'v');
    ReportNotImplemented("note", "duration", value.c_str());
    const auto& alerts = zhost::CurrentSession().alerts;
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].text, "not implemented\nelement: clef\nattribute: type=VIOLA");
    EXPECT_EQ(alerts[1].text,
              ("not implemented\nelement: note\nattribute: duration=" + value).substr(0, 199));
}

// --- parsing --------------------------------------------------------------------------------

class ParseTest : public ImportTest {
protected:
    bool Parse(const std::string& text) {
        path = dir.file("score.szf");
        WriteFile(path, text);
        return ParseScoreDocument(path.c_str());
    }
    Texts LoadingFailure() const {
        return {"Fatal error! ", "Error loading XML file: " + path + " Load XML"};
    }
    std::string path;
};

TEST_F(ParseTest, WellFormedDocumentWithTextsIsRead) {
    std::string body =
        Measures(1) +
        "<measure ID=\"2\"><label TYPE=\"TEXT\">Allegro &amp; vivo</label>"
        "<jump TYPE=\"TEXT\">D.C. al Fine</jump><layer NUMBER=\"1\">"
        "<note ID=\"1\" DURATION=\"D1_4\" HEIGHT=\"4\"><text UPDOWN=\"DOWN\">dolce \u00e9 \u20ac"
        "</text></note></layer></measure>";
    EXPECT_TRUE(Parse(ScoreDocument(body, "Fl\u00f6te \u20ac")));
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(doc.measureCount(), 2);
    EXPECT_EQ(EntriesAt(1, 2), 1u);
}

TEST_F(ParseTest, BrokenDocumentsShowBothAlerts) {
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"not well-formed", ScoreDocument("<measure><layer></measure>")},
        {"cut off", ScoreDocument(Measures(2)).substr(0, 900)},
        {"empty", ""},
        {"not XML", "just some words"},
    };
    for (const auto& c : cases) {
        zhost::CurrentSession().alerts.clear();
        EXPECT_FALSE(Parse(c.text)) << c.label;
        EXPECT_EQ(Alerts(), LoadingFailure()) << c.label;
    }
}

TEST_F(ParseTest, MissingFileIsAFatalError) {
    path = dir.file("nowhere.szf");
    EXPECT_FALSE(ParseScoreDocument(path.c_str()));
    EXPECT_EQ(Alerts(), LoadingFailure());
}

// An external entity or DTD never brings another file in: the file here would add measures.
TEST_F(ParseTest, ExternalFilesAreNeverRead) {
    std::string secret = dir.file("secret.xml");
    WriteFile(secret, "<measure/><measure/><measure/>");
    std::string entity = "<!DOCTYPE SZF_Part [<!ENTITY outside SYSTEM \"file://" + secret + "\">]>";
    std::string withEntity = ScoreDocument(Measures(1) + "&outside;");
    withEntity.insert(withEntity.find("<SZF_Part>"), entity);
    EXPECT_FALSE(Parse(withEntity));
    EXPECT_EQ(Alerts(), LoadingFailure());
    EXPECT_EQ(doc.measureCount(), 0);

    zhost::CurrentSession().alerts.clear();
    std::string parameter =
        "<!DOCTYPE SZF_Part [<!ENTITY % outside SYSTEM \"" + secret + "\"> %outside;]>";
    std::string withParameter = ScoreDocument(Measures(1));
    withParameter.insert(withParameter.find("<SZF_Part>"), parameter);
    EXPECT_FALSE(Parse(withParameter));
    EXPECT_EQ(Alerts(), LoadingFailure());

    zhost::CurrentSession().alerts.clear();
    std::string withDtd = ScoreDocument(Measures(1));
    withDtd.insert(withDtd.find("<SZF_Part>"), "<!DOCTYPE SZF_Part SYSTEM \"" + secret + "\">");
    EXPECT_TRUE(Parse(withDtd));
    EXPECT_EQ(Alerts(), Texts{});
}

// Nested entities that would expand to a billion characters never expand: the document is
// refused at the first declaration, in character data and in attribute values alike.
TEST_F(ParseTest, EntityExpansionIsLimited) {
    std::string declarations = "<!DOCTYPE SZF_Part [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        declarations += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) declarations += "&lol" + std::to_string(i - 1) + ";";
        declarations += "\">";
    }
    declarations += "]>";
    for (std::string use : {"<text UPDOWN=\"UP\">&lol9;</text>", "<measure ID=\"&lol9;\"/>"}) {
        zhost::CurrentSession().alerts.clear();
        std::string text = ScoreDocument(use);
        text.insert(text.find("<SZF_Part>"), declarations);
        EXPECT_FALSE(Parse(text)) << use;
        EXPECT_EQ(Alerts(), LoadingFailure()) << use;
    }
}

// A document that declares any entity is refused before anything of it is built: the format
// needs none, and one large entity used many times would fill the memory.
TEST_F(ParseTest, DocumentsDeclaringEntitiesAreRefused) {
    std::string secret = dir.file("secret.xml");
    WriteFile(secret, "<measure/><measure/><measure/>");
    std::string big(1 << 20, 'x');
    std::string uses;
    for (int i = 0; i < 999; ++i) uses += "&big;";
    const struct {
        const char* label;
        std::string declarations;
        std::string body;
    } cases[] = {
        {"1 MB entity used 999 times", "<!ENTITY big \"" + big + "\">",
         "<measure/><text UPDOWN=\"UP\">" + uses + "</text>"},
        {"entity never used", "<!ENTITY unused \"x\">", "<measure/>"},
        {"parameter entity", "<!ENTITY % inner \"<!ELEMENT a ANY>\"> %inner;", "<measure/>"},
        {"external entity", "<!ENTITY outside SYSTEM \"" + secret + "\">", "<measure/>&outside;"},
        {"unparsed entity",
         "<!NOTATION n SYSTEM \"n\"><!ENTITY data SYSTEM \"" + secret + "\" NDATA n>",
         "<measure/>"},
    };
    for (const auto& c : cases) {
        zhost::CurrentSession().alerts.clear();
        std::string text = ScoreDocument(c.body);
        text.insert(text.find("<SZF_Part>"), "<!DOCTYPE SZF_Part [" + c.declarations + "]>");
        EXPECT_FALSE(Parse(text)) << c.label;
        EXPECT_EQ(Alerts(), LoadingFailure()) << c.label;
        EXPECT_EQ(doc.measureCount(), 0) << c.label;
        EXPECT_TRUE(doc.slots().empty()) << c.label;
    }
}

// A reference to an entity of an external DTD, which is never read, cannot be expanded: it
// is the fatal error it is in a document without a DTD, and what came before it stays. A
// document type without entities is read as it stands, its grammar unchecked.
TEST_F(ParseTest, EntitiesOfAnUnreadDtdAreAFatalErrorAndNothingIsOpened) {
    std::string secret = dir.file("secret.dtd");
    WriteFile(secret, "<!ENTITY outside \"<measure/><measure/>\">");
    const struct {
        std::string body;
        int measures;  // built before the reference
    } cases[] = {
        {"<measure/>&outside;<measure/>", 1},
        {"<measure/><measure ID=\"&outside;\"/>", 1},
    };
    for (const auto& c : cases) {
        zhost::CurrentSession().alerts.clear();
        std::string text = ScoreDocument(c.body);
        text.insert(text.find("<SZF_Part>"), "<!DOCTYPE SZF_Part SYSTEM \"" + secret + "\">");
        EXPECT_FALSE(Parse(text)) << c.body;
        EXPECT_EQ(Alerts(), LoadingFailure()) << c.body;
        EXPECT_EQ(doc.measureCount(), c.measures) << c.body;
    }
    zhost::CurrentSession().alerts.clear();
    std::string declared = ScoreDocument(Measures(2) + "&amp;&lt;");
    declared.insert(declared.find("<SZF_Part>"),
                    "<!DOCTYPE SZF_Part SYSTEM \"" + secret +
                        "\" [<!ELEMENT SZF_Part (nothing)><!ATTLIST measure ID CDATA \"7\">]>");
    EXPECT_TRUE(Parse(declared));
    EXPECT_EQ(Alerts(), Texts{});
}

// The limit is for declared entities: character and predefined references are plain text.
TEST_F(ParseTest, CharacterReferencesAreNotLimited) {
    std::string references;
    for (int i = 0; i < 5000; ++i) references += "&amp;&#233;";
    EXPECT_TRUE(Parse(ScoreDocument("<measure ID=\"1\" BARLINE=\"" + references +
                                    "\"/><text UPDOWN=\"UP\">" + references + "</text>")));
    EXPECT_EQ(Alerts().size(), 1u);  // the measure's barline value, reported by its handler
}

TEST_F(ParseTest, HugeTagNameIsSkipped) {
    std::string name(100 * 1024, 'n');
    EXPECT_TRUE(Parse(ScoreDocument("<measure/><" + name + " " + name + "=\"1\"/><measure/>")));
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(doc.measureCount(), 2);
}

TEST_F(ParseTest, MemoryDocumentIsReadLikeAFile) {
    std::string text = ScoreDocument(Measures(2));
    EXPECT_TRUE(ParseScoreMemory(text.data(), text.size(), "memory"));
    EXPECT_EQ(doc.measureCount(), 2);
    EXPECT_FALSE(ParseScoreMemory(text.data(), 100, "memory"));
    EXPECT_EQ(Alerts(), (Texts{"Fatal error! ", "Error loading XML file: memory Load XML"}));
}
