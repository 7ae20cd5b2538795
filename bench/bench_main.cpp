// zorve-bench: the plug-ins' speed and memory on generated scores, against the two floors.
//
//   zorve-bench            the full set: 1 staff of 1,000, 10,000 and 32,000 measures; 8 and
//                          32 staves of 1,000 measures; document files of 1 × 32,000 and
//                          4 × 25,000 staff-measures
//   zorve-bench --quick    small scores only, for a check after a change
//
// The host numbers measures with 16-bit values, so a score holds at most 32,767 measures:
// the longest single-staff case is 32,000 measures, and 4 staves × 25,000 measures gives the
// document file 100,000 staff-measures.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/report_table.h"

namespace {

struct Shape {
    int staves, measures;
};

const Shape kScaling[] = {{1, 1000}, {1, 10000}, {1, 32000}};
const Shape kStaves[] = {{8, 1000}, {32, 1000}};
const Shape kDocumentFiles[] = {{1, 32000}, {4, 25000}};

const Shape kQuickScaling[] = {{1, 1000}, {1, 4000}};
const Shape kQuickStaves[] = {{8, 500}};
const Shape kQuickDocumentFiles[] = {{1, 4000}};

std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
    return "unknown processor";
}

std::string MakeWorkFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zorve-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

template <size_t N>
void RunCases(const zbench::BenchSettings& settings, const Shape (&shapes)[N],
              std::vector<zbench::CaseResult>* out) {
    for (const Shape& shape : shapes) {
        fprintf(stderr, "plug-ins: %d staves × %d measures ...\n", shape.staves, shape.measures);
        out->push_back(zbench::RunPluginCase(settings, shape.staves, shape.measures));
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zorve-bench: export and import speed and memory against the floors"};
    app.name("zorve-bench");
    bool quick = false;
    zbench::BenchSettings settings;
    app.add_flag("--quick", quick, "small scores only");
    app.add_option("--repeat", settings.repeat, "timed runs per figure (the best is kept)")
        ->check(CLI::Range(1, 100));
    app.add_option("--work", settings.work, "folder for the packages (default: a new temporary one)");
    std::vector<int> only;
    app.add_option("--case", only, "only the plug-in case of STAVES MEASURES (for profiling)")
        ->expected(2)->type_name("STAVES MEASURES");
    app.add_option("--only", settings.only, "with --case: time only the exports, or only the imports")
        ->check(CLI::IsMember({"export", "import"}))->needs("--case");
    CLI11_PARSE(app, argc, argv);

    bool ownFolder = settings.work.empty();
    if (ownFolder) settings.work = MakeWorkFolder();
    if (settings.work.empty()) {
        fprintf(stderr, "zorve-bench: cannot create a work folder\n");
        return 1;
    }
    setenv("ZORVE_REGISTRY", (settings.work + "/registry.json").c_str(), 1);

    printf("## zorve-bench%s\n\n", quick ? " --quick" : "");
    printf("%s, %ld processors; best of %d runs per figure\n", CpuName().c_str(),
           sysconf(_SC_NPROCESSORS_ONLN), settings.repeat);

    std::vector<zbench::CaseResult> scaling, staves;
    std::vector<zbench::DocumentFileResult> files;
    if (!only.empty()) {
        const Shape one[] = {{only[0], only[1]}};
        RunCases(settings, one, &scaling);
    } else if (quick) {
        RunCases(settings, kQuickScaling, &scaling);
        RunCases(settings, kQuickStaves, &staves);
    } else {
        RunCases(settings, kScaling, &scaling);
        RunCases(settings, kStaves, &staves);
    }
    for (const Shape& shape : !only.empty() ? std::vector<Shape>() : quick ? std::vector<Shape>(std::begin(kQuickDocumentFiles), std::end(kQuickDocumentFiles))
                                    : std::vector<Shape>(std::begin(kDocumentFiles), std::end(kDocumentFiles))) {
        fprintf(stderr, "document file: %d staves × %d measures ...\n", shape.staves, shape.measures);
        files.push_back(zbench::RunDocumentFileCase(settings, shape.staves, shape.measures));
    }

    std::vector<zbench::CaseResult> all = scaling;
    all.insert(all.end(), staves.begin(), staves.end());
    zbench::Targets targets;
    zbench::PrintFloorTable(all, targets);
    zbench::PrintScalingTable(scaling, targets);
    zbench::PrintMemoryTable(all);
    zbench::PrintDocumentFileTable(files, targets);
    zbench::PrintFailures(all, files);

    if (ownFolder) {
        std::string command = "rm -rf '" + settings.work + "'";
        if (system(command.c_str()) != 0) fprintf(stderr, "zorve-bench: %s left behind\n", settings.work.c_str());
    }
    bool failed = false;
    for (const auto& c : all) failed = failed || !c.ok;
    for (const auto& f : files) failed = failed || !f.ok;
    return failed ? 1 : 0;
}
