#include "cli/diff_command.h"

#include <stdio.h>

#include <vector>

#include "cli/commands.h"
#include "cli/document_io.h"
#include "cli/score_compare.h"

namespace zcli {

int RunDiff(const std::string& pathA, const std::string& pathB) {
    zhost::Document a, b;
    std::string error;
    if (!LoadDocument(pathA, &a, &error) || !LoadDocument(pathB, &b, &error)) return Fail(2, error);
    std::vector<std::string> differences = CompareScores(ReadScoreView(a), ReadScoreView(b));
    for (const std::string& line : differences) {
        fputs(line.c_str(), stdout);
        fputc('\n', stdout);
    }
    return differences.empty() ? 0 : 1;
}

}  // namespace zcli
