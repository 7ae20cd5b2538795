/*
 * The checks here report through gtest's EXPECT, so a mismatch is recorded and the test carries
 * on; the other helpers return plain values for the caller to compare. SavedDirectory also
 * switches the process to the registry it is given and leaves it selected.
 */
#include "tests/support/expectations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/win_facilities.h"
#include "platform/system.h"
#include "tests/support/test_support.h"

namespace testsupport {

void ExpectSameAsExpected(const std::string& written, const std::string& expectedPath,
                          const std::string& what) {
    if (std::getenv("ZORVE_UPDATE_EXPECTED")) {
        // Rewriting comes before the comparison, so in update mode the checks below read back the
        // new content. The folders are made first, so a new golden file may sit in a new
        // directory.
        std::filesystem::create_directories(std::filesystem::path(expectedPath).parent_path());
        WriteFile(expectedPath, written);
    }
    EXPECT_TRUE(FileExists(expectedPath)) << what << ": no expected file " << expectedPath;
    EXPECT_EQ(written, ReadFile(expectedPath)) << what;
}

std::vector<std::string> ExpectWellFormedPackage(const std::string& package) {
    std::vector<std::string> names = ListFiles(package);
    for (const std::string& name : names) {
        std::string extension = std::filesystem::path(name).extension().string();
        // Files with other extensions skip the parse but stay in the returned names.
        if (extension != ".szf" && extension != ".zdf") continue;
        std::string error;
        EXPECT_TRUE(ParsesWithXerces(package + "/" + name, &error)) << name << ": " << error;
    }
    return names;
}

std::vector<int> AlertIds(const std::vector<zhost::AlertShown>& alerts) {
    std::vector<int> ids;
    for (const zhost::AlertShown& alert : alerts) ids.push_back(alert.id);
    return ids;
}

std::vector<int> AlertIds() { return AlertIds(zhost::CurrentSession().alerts); }

std::string SavedDirectory(const std::string& registry, uint32_t* size) {
    zhost::UseRegistry(registry);
    WinRegKey key = nullptr;
    // `size` is left untouched when the key does not open.
    if (WinRegOpenKey("Software\\FinalePlugIn", 0, &key) != WIN_ERROR_SUCCESS) return "";
    char value[WIN_MAX_PATH + 1] = {0};
    // One less than the buffer, which keeps its last zero byte out of the offered space.
    uint32_t stored = WIN_MAX_PATH;
    int32_t result = WinRegQueryValue(key, "Export-ZORVEXML", value, &stored);
    WinRegCloseKey(key);
    if (size != nullptr) *size = stored;
    return result == WIN_ERROR_SUCCESS ? std::string(value, strnlen(value, stored)) : "";
}

}  // namespace testsupport
