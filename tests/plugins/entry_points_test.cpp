// The six entry points of both plug-in libraries, loaded with plain dlopen as any program
// would load them: interface version, init, the menu texts, menu status and invoke of a menu
// index the plug-ins do not have.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/le_access.h"
#include "host/plugin_entry.h"
#include "platform/session.h"
#include "tests/support/test_support.h"

namespace {

// Runs the same tests over both plug-in libraries: a row of kPlugins names a library and the texts
// it must give, and the fixture opens that library and looks up entry points by symbol name for
// the test body to call. Menu blocks are filled with a known byte first, so that bytes left alone
// can be told from bytes written. The string tests open their library themselves and call a C++
// function through its mangled name. No handle is closed here, so a library stays loaded, with its
// globals, from one test to the next.
struct PluginCase {
    const char* file;
    const char* command;
    const char* description;
    const char* name;
    bool zeroesWords;  // sets the words at 192 and 194 to 0
};

const PluginCase kPlugins[] = {
    {"ExportZorveXml.fxt", "Export in ZORVE XML...1.6", "ZORVE XML", "ZORVE XML", false},
    {"ImportZorveXml.fxt", "Import from ZORVE XML ...", "Load a Zorve Music format XML file.",
     "ImportZorveXml", true},
};

// GoogleTest finds this by argument-dependent lookup and names the case by its file; without it a
// failure would show the struct as raw bytes.
void PrintTo(const PluginCase& c, std::ostream* os) { *os << c.file; }

const uint8_t kFill = 0xA5;

class EntryPoints : public ::testing::TestWithParam<PluginCase> {
protected:
    void SetUp() override {
        std::string path = testsupport::BinDir() + "/" + GetParam().file;
        // RTLD_NOW resolves undefined functions at load, so a missing one fails here with a
        // dlerror text and not in the middle of a test.
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    template <typename Fn>
    Fn Entry(const char* name) {
        Fn fn = (Fn)dlsym(library_, name);
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    void* library_ = nullptr;
};

// The length is bounded by the field size because a field the plug-in did not terminate still
// holds fill bytes and may have no NUL.
std::string Field(const uint8_t* block, unsigned offset) {
    return std::string((const char*)block + offset, strnlen((const char*)block + offset, MENU_FIELD_SIZE));
}

TEST_P(EntryPoints, VersionInitAndMenuStatus) {
    EXPECT_EQ(Entry<PluginVersionFn>("FinaleExtensionVersion")(0), 0x5000005u);
    // Starts nonzero so that the 0 expected below proves that init wrote to it.
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(Entry<PluginInitFn>("FinaleExtensionInit")(0, &value), 1);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(Entry<PluginMenuStatusFn>("FinaleExtensionGetMenuStatus")(0), 1);
}

TEST_P(EntryPoints, EnumerateFillsTheMenuBlockForIndexZeroAndBelow) {
    auto enumerate = Entry<PluginEnumerateFn>("FinaleExtensionEnumerate");
    for (int16_t index : {0, -1, -32768}) {
        uint8_t block[MENU_BLOCK_SIZE];
        memset(block, kFill, sizeof block);
        EXPECT_EQ(enumerate(0, index, block), 1) << index;
        EXPECT_EQ(Field(block, MENU_OFF_COMMAND), GetParam().command);
        EXPECT_EQ(Field(block, MENU_OFF_DESCRIPTION), GetParam().description);
        EXPECT_EQ(Field(block, MENU_OFF_NAME), GetParam().name);
        uint16_t untouched = (uint16_t)(kFill | kFill << 8);
        // An exporter block keeps the fill, 0xA5 | 0xA5 << 8 = 0xA5A5, in both words; the importer
        // must have overwritten them with 0.
        uint16_t expected = GetParam().zeroesWords ? 0 : untouched;
        EXPECT_EQ(LeGetU16(block, MENU_OFF_WORD1), expected);
        EXPECT_EQ(LeGetU16(block, MENU_OFF_WORD2), expected);
    }
}

TEST_P(EntryPoints, EnumerateAboveZeroLeavesTheBlockAlone) {
    auto enumerate = Entry<PluginEnumerateFn>("FinaleExtensionEnumerate");
    for (int16_t index : {1, 2, 32767}) {
        uint8_t block[MENU_BLOCK_SIZE], before[MENU_BLOCK_SIZE];
        memset(block, kFill, sizeof block);
        memcpy(before, block, sizeof block);
        EXPECT_EQ(enumerate(0, index, block), 0) << index;
        EXPECT_EQ(memcmp(block, before, sizeof block), 0) << index;
    }
}

TEST_P(EntryPoints, InvokeOfAnotherMenuIndexDoesNothing) {
    zhost::Session& session = zhost::CurrentSession();
    // The reset comes before the push below: the later check for one remaining entry counts on the
    // script holding nothing but that Cancel.
    session.reset();
    session.quiet = true;
    // Had the command run, its dialog would have taken this action from the script.
    session.dialogScript.push_back({zhost::DialogAction::Cancel, ""});
    SelectionRegion region = {0, 1, 1, 0, 0, 1, 1, REGION_POSITION_END};
    auto invoke = Entry<PluginInvokeFn>("FinaleExtensionInvoke");
    EXPECT_EQ(invoke(nullptr, 1, &region, &region), 0);
    EXPECT_EQ(session.dialogScript.size(), 1u);
    EXPECT_TRUE(session.alerts.empty());
    EXPECT_EQ(session.progressStarted, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPlugins, EntryPoints, ::testing::ValuesIn(kPlugins),
                         [](const ::testing::TestParamInfo<PluginCase>& info) {
                             // Test names may not contain a dot, so the extension is cut off:
                             // "ExportZorveXml" and "ImportZorveXml" are both 14 characters long.
                             // A library with a name of another length needs another cut.
                             return std::string(info.param.file).substr(0, 14);
                         });

// The string loading of each library, reached by its symbol: cutting, empty buffers and
// missing ids.
void* OpenPlugin(const char* file) {
    return dlopen((testsupport::BinDir() + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
}

TEST(StringLoading, ExporterCutsToTheBufferAndGivesNullForSizeZero) {
    void* library = OpenPlugin("ExportZorveXml.fxt");
    ASSERT_NE(library, nullptr) << dlerror();
    // The mangled name encodes the parameters (unsigned int, char*, int) but not the return type,
    // so changing a parameter makes dlsym give null, while a changed return type must be matched
    // by hand in this cast.
    auto load = (char* (*)(uint32_t, char*, int))dlsym(library, "_Z18LoadExporterStringjPci");
    ASSERT_NE(load, nullptr);

    // Alert 10 is longer than a menu field: it comes back as its first 63 characters.
    char field[MENU_FIELD_SIZE];
    EXPECT_EQ(load(10, field, sizeof field), field);
    EXPECT_EQ(std::string(field),
              std::string("File ExportZORVEXML.tab Containing Expressions and Articulations Table \n")
                  .substr(0, 63));

    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(load(9, small, 0), nullptr);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(load(9, small, sizeof small), small);
    EXPECT_STREQ(small, "Ove");
    // A missing id still returns the buffer, emptied; null is the answer to size zero.
    EXPECT_EQ(load(999, small, sizeof small), small);
    EXPECT_STREQ(small, "");
}

TEST(StringLoading, ImporterReportsMissingIdsWithTheFallbackText) {
    void* library = OpenPlugin("ImportZorveXml.fxt");
    ASSERT_NE(library, nullptr) << dlerror();
    auto load = (bool (*)(uint32_t, char*, int))dlsym(library, "_Z16LoadPluginStringjPci");
    ASSERT_NE(load, nullptr);

    char buffer[64];
    // A cut text still counts as found: 7 characters and the NUL fill the 8 bytes.
    EXPECT_TRUE(load(20001, buffer, 8));
    EXPECT_STREQ(buffer, "Load a ");
    EXPECT_FALSE(load(4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "importzorvexml: invalid resource id");
    // The fallback text is cut like any other, to 9 characters and the NUL.
    EXPECT_FALSE(load(4, buffer, 10));
    EXPECT_STREQ(buffer, "importzor");
    EXPECT_FALSE(load(20000, buffer, 0));
}

}  // namespace
