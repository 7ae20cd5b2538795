// The string loading of each library, reached by its symbol: cutting, empty buffers and
// missing ids. Only a Linux library shows that symbol; a Windows one exports nothing but its
// six entry points, and its strings are tested through them and the host.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "host/plugin_entry.h"
#include "tests/support/test_support.h"

namespace {

void* OpenPlugin(const char* file) {
    return dlopen((testsupport::BinDir() + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Both libraries load their strings by the same name and contract; only the text of a
// missing id differs.
using LoadString = bool (*)(uint32_t, char*, int);
constexpr char kLoaderSymbol[] = "_Z16LoadPluginStringjPci";

TEST(StringLoading, ExporterCutsToTheBufferAndLeavesAMissingIdEmpty) {
    void* library = OpenPlugin("ExportZorveXml.fxt");
    ASSERT_NE(library, nullptr) << dlerror();
    auto load = (LoadString)dlsym(library, kLoaderSymbol);
    ASSERT_NE(load, nullptr);

    // Alert 10 is longer than a menu field: it comes back as its first 63 characters.
    char field[MENU_FIELD_SIZE];
    EXPECT_TRUE(load(10, field, sizeof field));
    EXPECT_EQ(
        std::string(field),
        std::string("File ExportZORVEXML.tab Containing Expressions and Articulations Table \n")
            .substr(0, 63));

    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(load(9, small, 0));
    EXPECT_EQ(small[0], 'x');
    EXPECT_TRUE(load(9, small, sizeof small));
    EXPECT_STREQ(small, "Ove");
    EXPECT_FALSE(load(999, small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(StringLoading, ImporterReportsMissingIdsWithTheFallbackText) {
    void* library = OpenPlugin("ImportZorveXml.fxt");
    ASSERT_NE(library, nullptr) << dlerror();
    auto load = (LoadString)dlsym(library, kLoaderSymbol);
    ASSERT_NE(load, nullptr);

    char buffer[64];
    EXPECT_TRUE(load(20001, buffer, 8));
    EXPECT_STREQ(buffer, "Load a ");
    EXPECT_FALSE(load(4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "importzorvexml: invalid resource id");
    EXPECT_FALSE(load(4, buffer, 10));
    EXPECT_STREQ(buffer, "importzor");
    buffer[0] = 'x';
    EXPECT_FALSE(load(20000, buffer, 0));
    EXPECT_EQ(buffer[0], 'x');
}

}  // namespace
