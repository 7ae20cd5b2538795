// Runs the built zorve program as a user does, for the command tests: exit status,
// standard output and standard error, through files of a temporary folder.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace clitest {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs `program` (a path) with `args`, each quoted for the shell; in the folder `cwd` when
// it is given.
inline Result Run(const testsupport::TempDir& dir, const std::string& program,
                  const std::vector<std::string>& args, const std::string& cwd = "") {
    std::string command = (cwd.empty() ? "" : "cd " + Quote(cwd) + " && ") + Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(dir.file("stdout")) + " 2>" + Quote(dir.file("stderr")) + " </dev/null";
    Result result;
    int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = testsupport::ReadFile(dir.file("stdout"));
    result.err = testsupport::ReadFile(dir.file("stderr"));
    return result;
}

inline Result Zorve(const testsupport::TempDir& dir, const std::vector<std::string>& args,
                    const std::string& cwd = "") {
    return Run(dir, testsupport::BinDir() + "/zorve", args, cwd);
}

inline std::string Sample() { return std::string(ZORVE_SOURCE_DIR) + "/samples/sample.json"; }
inline std::string Fixture(const std::string& name) {
    return testsupport::TestDataDir() + "/cli/fixtures/" + name;
}

// How often `needle` occurs in `text`.
inline int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// The values of `attribute` on the elements of class `cls`, in document order.
inline std::vector<std::string> Values(const std::string& svg, const std::string& cls,
                                       const std::string& attribute) {
    std::vector<std::string> values;
    const std::string marker = "class=\"" + cls + "\"";
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        size_t end = svg.find('>', at);
        size_t value = svg.find(attribute + "=\"", at);
        if (value == std::string::npos || value > end) continue;
        value += attribute.size() + 2;
        values.push_back(svg.substr(value, svg.find('"', value) - value));
    }
    return values;
}

// The texts of the elements of class `cls`, in document order.
inline std::vector<std::string> Texts(const std::string& svg, const std::string& cls) {
    std::vector<std::string> texts;
    const std::string marker = "class=\"" + cls + "\"";
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        size_t open = svg.find('>', at) + 1;
        texts.push_back(svg.substr(open, svg.find('<', open) - open));
    }
    return texts;
}

}  // namespace clitest
