// Checks shared by the tests: a written file against its expected (golden) file, a package's
// documents for well-formedness, the ids of the alerts shown, and the package directory the
// exporter saved in a registry.
//
// Setting ZORVE_UPDATE_EXPECTED=1 makes every golden comparison rewrite the expected file from
// what was written; read every changed line against the format before committing it.
#pragma once
#include <string>
#include <vector>

#include "platform/session.h"

namespace testsupport {

// `written` equals the content of the expected file at `expectedPath` (rewritten first when
// ZORVE_UPDATE_EXPECTED is set). `what` names the comparison in a failure.
void ExpectSameAsExpected(const std::string& written, const std::string& expectedPath,
                          const std::string& what);

// Every header and score document (.zdf, .szf) in the folder parses with Xerces-C++;
// returns the names of the folder's files, sorted.
std::vector<std::string> ExpectWellFormedPackage(const std::string& package);

// The ids of the alerts, in the order they were shown.
std::vector<int> AlertIds(const std::vector<zhost::AlertShown>& alerts);
// The current session's.
std::vector<int> AlertIds();

// The package directory saved in the registry file, up to its first NUL; empty when none
// was saved. `size` gets the size of the stored value.
std::string SavedDirectory(const std::string& registry, uint32_t* size = nullptr);

}  // namespace testsupport
