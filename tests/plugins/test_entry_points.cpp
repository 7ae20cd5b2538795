// The six entry points of both plug-in libraries, loaded as any program would load them:
// interface version, init, the menu texts, menu status and invoke of a menu index the
// plug-ins do not have.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/le_access.h"
#include "host/plugin_entry.h"
#include "platform/session.h"
#include "platform/system.h"
#include "tests/support/test_support.h"

namespace {

// Opens each plug-in library in turn and calls its exported functions directly, checking the
// results against that library's row of expected values. SetUp loads the library before each test,
// and Entry finds a function in it by name for the test to call. The enumerate tests fill the menu
// block with a known byte first, so a place left unwritten can be told from one that was written.
// The invoke test reads its outcome from the host's current session, which is shared state and so
// is reset first.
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

// GoogleTest finds this by argument lookup, so a failing case is shown by its file name instead of
// a dump of the struct's bytes.
void PrintTo(const PluginCase& c, std::ostream* os) { *os << c.file; }

// Not zero, so that a word set to 0 differs from a word never touched.
const uint8_t kFill = 0xA5;

class EntryPoints : public ::testing::TestWithParam<PluginCase> {
protected:
    void SetUp() override {
        std::string path = testsupport::BinDir() + "/" + GetParam().file;
        std::string error;
        library_ = zhost::OpenLibrary(path, &error);
        // A fatal failure here makes GoogleTest skip the test body, so no test looks up symbols in
        // a null library.
        ASSERT_NE(library_, nullptr) << error;
    }
    template <typename Fn>
    Fn Entry(const char* name) {
        Fn fn = (Fn)zhost::LibrarySymbol(library_, name);
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    void* library_ = nullptr;
};

// Stops at the NUL or at the field's end, so an unterminated text is not read into the next field.
std::string Field(const uint8_t* block, unsigned offset) {
    return std::string((const char*)block + offset,
                       strnlen((const char*)block + offset, MENU_FIELD_SIZE));
}

TEST_P(EntryPoints, VersionInitAndMenuStatus) {
    EXPECT_EQ(Entry<PluginVersionFn>("FinaleExtensionVersion")(0), 0x5000005u);
    // Starts non-zero to prove that init itself stores the 0.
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
        // 0xA5 in both bytes gives 0xA5A5, the same in either byte order.
        uint16_t untouched = (uint16_t)(kFill | kFill << 8);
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
                             // Test names may not contain a dot; both file names have 14
                             // characters before ".fxt".
                             return std::string(info.param.file).substr(0, 14);
                         });

}  // namespace
