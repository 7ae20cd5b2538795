// The layers' boundaries: the sources of the plug-ins, the stand-in host, the MusicXML bridge
// and the command include only the layers and libraries each may use (the build's include
// paths enforce the same); and the built plug-ins need nothing from outside but the C and C++
// runtime, Xerces-C++ (the importer), and the host's services and operating-system facilities.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The headers of the C++17 standard library, with the C library's under both names.
const char* const kStandardHeaders[] = {
    "algorithm",     "any",
    "array",         "atomic",
    "bitset",        "cassert",
    "cctype",        "cerrno",
    "cfloat",        "charconv",
    "chrono",        "cinttypes",
    "climits",       "clocale",
    "cmath",         "codecvt",
    "complex",       "condition_variable",
    "csetjmp",       "csignal",
    "cstdarg",       "cstddef",
    "cstdint",       "cstdio",
    "cstdlib",       "cstring",
    "ctime",         "cwchar",
    "cwctype",       "deque",
    "exception",     "execution",
    "filesystem",    "forward_list",
    "fstream",       "functional",
    "future",        "initializer_list",
    "iomanip",       "ios",
    "iosfwd",        "iostream",
    "istream",       "iterator",
    "limits",        "list",
    "locale",        "map",
    "memory",        "memory_resource",
    "mutex",         "new",
    "numeric",       "optional",
    "ostream",       "queue",
    "random",        "ratio",
    "regex",         "scoped_allocator",
    "set",           "shared_mutex",
    "sstream",       "stack",
    "stdexcept",     "streambuf",
    "string",        "string_view",
    "system_error",  "thread",
    "tuple",         "type_traits",
    "typeindex",     "typeinfo",
    "unordered_map", "unordered_set",
    "utility",       "valarray",
    "variant",       "vector",
    "assert.h",      "ctype.h",
    "errno.h",       "float.h",
    "inttypes.h",    "limits.h",
    "locale.h",      "math.h",
    "setjmp.h",      "signal.h",
    "stdarg.h",      "stddef.h",
    "stdint.h",      "stdio.h",
    "stdlib.h",      "string.h",
    "time.h",        "wchar.h",
    "wctype.h",
};

// A layer's folder and what its files may include besides the standard headers: the layers
// its quoted includes may name, and the beginnings of the angled includes of its libraries.
struct Layer {
    const char* folder;
    std::vector<std::string> layers;
    std::vector<std::string> libraries;
};
// The folders' own files; the files of one side (platform/posix/, cli/win32/...) reach the
// operating system as well, and are not read.
const Layer kLayers[] = {
    {"export", {"host", "format", "resources", "export"}, {}},
    {"import", {"host", "format", "resources", "import"}, {"xercesc/"}},
    {"platform", {"host", "format", "resources", "platform"}, {"nlohmann/", "xercesc/"}},
    {"musicxml",
     {"host", "resources", "platform", "musicxml"},
     {"pugixml.hpp", "zip.h", "nlohmann/"}},
    // The command's files that run child processes and walk folders are Linux's only.
    {"cli",
     {"host", "format", "resources", "platform", "musicxml", "cli"},
     {"CLI/", "nlohmann/", "pugixml.hpp", "librsvg/", "cairo", "unistd.h", "fcntl.h", "poll.h",
      "signal.h", "dirent.h", "strings.h", "sys/stat.h", "sys/wait.h"}},
};
const Layer& kExportLayer = kLayers[0];
const Layer& kImportLayer = kLayers[1];

void PrintTo(const Layer& layer, std::ostream* os) { *os << layer.folder; }

struct PluginFolder {
    const Layer& layer;
    const char* library;  // the built plug-in
    bool usesXmlLibrary;
};
const PluginFolder kPlugins[] = {
    {kExportLayer, "ExportZorveXml.fxt", false},
    {kImportLayer, "ImportZorveXml.fxt", true},
};

void PrintTo(const PluginFolder& p, std::ostream* os) { *os << p.layer.folder; }

// Why the include is not allowed in the layer's code; empty when it is.
std::string IncludeFault(const Layer& layer, const std::string& target, bool angled) {
    if (angled) {
        for (const char* header : kStandardHeaders)
            if (target == header) return "";
        for (const std::string& library : layer.libraries)
            if (target.rfind(library, 0) == 0) return "";
        return "neither a standard header nor one of the layer's libraries";
    }
    std::string names;
    for (const std::string& allowed : layer.layers) {
        if (target.rfind(allowed + "/", 0) == 0) return "";
        names += (names.empty() ? "" : ", ") + allowed + "/";
    }
    return "outside " + names;
}

// The functions a header declares under the prefix (the host's services, its facilities).
std::set<std::string> DeclaredNames(const std::string& header, const std::string& prefix) {
    std::set<std::string> names;
    std::string text = testsupport::ReadFile(std::string(ZORVE_SOURCE_DIR) + "/" + header);
    auto isWord = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at > 0 && isWord(text[at - 1])) continue;
        size_t end = at;
        while (end < text.size() && isWord(text[end])) ++end;
        size_t open = end;
        while (open < text.size() && text[open] == ' ') ++open;
        if (open < text.size() && text[open] == '(') names.insert(text.substr(at, end - at));
    }
    return names;
}

// The target of an #include line and whether it is in angle brackets; false for any other line.
bool ParseInclude(const std::string& line, std::string* target, bool* angled) {
    size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') return false;
    size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) return false;
    size_t open = line.find_first_of("<\"", word + 7);
    if (open == std::string::npos) return false;
    size_t close = line.find(line[open] == '<' ? '>' : '"', open + 1);
    if (close == std::string::npos) return false;
    *target = line.substr(open + 1, close - open - 1);
    *angled = line[open] == '<';
    return true;
}

// The undefined symbols of a built library as nm lists them: kind letter and name, the name
// with its version after an '@'.
struct Symbol {
    char kind;
    std::string name;
};
std::vector<Symbol> UndefinedSymbols(const std::string& library) {
    std::vector<Symbol> symbols;
    std::string command = "nm -D --undefined-only '" + library + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return symbols;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        char kind = 0;
        char name[4096] = {0};
        if (sscanf(line, " %c %4095s", &kind, name) == 2) symbols.push_back({kind, name});
    }
    pclose(pipe);
    return symbols;
}

// Why the library may not need the symbol; empty when it may. A build with the sanitizers
// binds the C library's functions to the sanitizer runtime, without their version; there
// every symbol the XML library and the host do not account for counts as the runtime's.
std::string SymbolFault(const PluginFolder& plugin, const Symbol& symbol,
                        const std::set<std::string>& hostNames, bool sanitized) {
    const std::string& name = symbol.name;
    if (hostNames.count(name)) return "";
    if (name.find("xercesc_") != std::string::npos)
        return plugin.usesXmlLibrary ? "" : "the XML library, which only the importer uses";
    if (name.find("zhost") != std::string::npos || name.find("zcli") != std::string::npos)
        return "the stand-in host's or the command's own code";
    static const char* const kRuntimeVersions[] = {"@GLIBC_", "@GLIBCXX_", "@CXXABI_", "@GCC_"};
    for (const char* version : kRuntimeVersions)
        if (name.find(version) != std::string::npos) return "";
    if (symbol.kind == 'w' || sanitized) return "";  // weak hooks of the runtime
    return "neither the runtime nor the host";
}

class LayerIncludes : public ::testing::TestWithParam<Layer> {};

TEST_P(LayerIncludes, IncludeOnlyTheAllowedLayers) {
    const Layer& layer = GetParam();
    int files = 0;
    for (const auto& item :
         fs::directory_iterator(std::string(ZORVE_SOURCE_DIR) + "/" + layer.folder)) {
        std::string ext = item.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(item.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string target;
            bool angled = false;
            if (!ParseInclude(line, &target, &angled)) continue;
            EXPECT_EQ(IncludeFault(layer, target, angled), "")
                << item.path().filename().string() << ":" << number << ": " << target;
        }
    }
    EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryGuardedLayer, LayerIncludes, ::testing::ValuesIn(kLayers));

class PluginLayering : public ::testing::TestWithParam<PluginFolder> {};

TEST_P(PluginLayering, NeedsOnlyTheRuntimeAndTheHost) {
    const PluginFolder& plugin = GetParam();
    std::set<std::string> hostNames = DeclaredNames("host/host_services.h", "Host");
    std::set<std::string> facilities = DeclaredNames("host/win_facilities.h", "Win");
    hostNames.insert(facilities.begin(), facilities.end());
    ASSERT_GT(hostNames.size(), 10u);

    std::vector<Symbol> symbols = UndefinedSymbols(testsupport::BinDir() + "/" + plugin.library);
    ASSERT_FALSE(symbols.empty()) << "nm lists nothing for " << plugin.library;
    bool sanitized = false;
    for (const Symbol& symbol : symbols) sanitized |= symbol.name.rfind("__asan", 0) == 0;
    for (const Symbol& symbol : symbols)
        EXPECT_EQ(SymbolFault(plugin, symbol, hostNames, sanitized), "") << symbol.name;
}

INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginLayering, ::testing::ValuesIn(kPlugins));

// The check itself catches what it is there for.
TEST(PluginLayeringCheck, RefusesWhatLiesOutside) {
    const PluginFolder& exporter = kPlugins[0];
    const PluginFolder& importer = kPlugins[1];
    EXPECT_NE(IncludeFault(exporter.layer, "platform/document.h", false), "");
    EXPECT_NE(IncludeFault(exporter.layer, "import/score_reader.h", false), "");
    EXPECT_NE(IncludeFault(exporter.layer, "xercesc/sax/InputSource.hpp", true), "");
    EXPECT_NE(IncludeFault(importer.layer, "nlohmann/json.hpp", true), "");
    EXPECT_EQ(IncludeFault(importer.layer, "xercesc/sax/InputSource.hpp", true), "");
    EXPECT_EQ(IncludeFault(exporter.layer, "cstring", true), "");
    const Layer& platform = kLayers[2];
    const Layer& bridge = kLayers[3];
    const Layer& command = kLayers[4];
    EXPECT_NE(IncludeFault(platform, "cli/commands.h", false), "");
    EXPECT_NE(IncludeFault(platform, "musicxml/host_score.h", false), "");
    EXPECT_NE(IncludeFault(bridge, "format/vocabulary.h", false), "");
    EXPECT_NE(IncludeFault(bridge, "CLI/CLI.hpp", true), "");
    EXPECT_NE(IncludeFault(command, "export/barlines.h", false), "");
    EXPECT_EQ(IncludeFault(command, "musicxml/host_score.h", false), "");

    std::set<std::string> host = {"HostLoadRecord"};
    const Symbol xml = {'U', "_ZN11xercesc_3_211InputSourceD2Ev"};
    const Symbol internal = {'U', "_ZN5zhost15CurrentDocumentEv"};
    for (bool sanitized : {false, true}) {
        EXPECT_EQ(SymbolFault(exporter, {'U', "HostLoadRecord"}, host, sanitized), "");
        EXPECT_NE(SymbolFault(exporter, internal, host, sanitized), "");
        EXPECT_NE(SymbolFault(exporter, xml, host, sanitized), "");
        EXPECT_EQ(SymbolFault(importer, xml, host, sanitized), "");
        EXPECT_EQ(SymbolFault(exporter, {'U', "fopen@GLIBC_2.2.5"}, host, sanitized), "");
    }
    EXPECT_NE(SymbolFault(exporter, {'U', "HostUnknownService"}, host, false), "");
}

}  // namespace
