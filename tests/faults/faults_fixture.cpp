/*
 * Walks a folder tree into a map from relative path to content or kind, so that a test can compare
 * a package before and after a run with one equality check.
 */
#include "tests/faults/faults_fixture.h"

#include <cstring>

#include "host/win_facilities.h"
#include "platform/system.h"

namespace faulttest {

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> what;
    std::error_code error;
    // A missing folder sets the error and yields an empty map, so "no package" compares equal too.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
         it.increment(error)) {
        std::string name = it->path().lexically_relative(folder).string();
        // Looks at the entry itself, not a link's target; a pipe falls through to "other"
        // unopened, since reading it could block.
        fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status))
            what[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(status))
            what[name] = "folder";
        else if (fs::is_regular_file(status))
            what[name] = testsupport::ReadFile(it->path().string());
        else
            what[name] = "other";
    }
    return what;
}

}  // namespace faulttest
