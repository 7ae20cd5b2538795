// `zorve convert IN... --to DIR`: the jobs a user wants in one step, chosen by each input's
// suffix. A MusicXML score becomes a package (read, then exported by the exporter); a
// package (its header document, its folder, or one score document) becomes MusicXML
// (imported by the importer, then written). Every input gets a folder of its own under DIR
// with its document, mapping table, package or copy of the package, the plug-in's files and
// a convert.log, so inputs converted at once share nothing. Each input is converted in a
// process of its own, --jobs at a time, since each plug-in run is single-threaded.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "cli/import_account.h"
#include "musicxml/lost_report.h"
#include "musicxml/musicxml_file.h"
#include "platform/regular_file.h"

namespace zcli {

namespace {

enum class InputKind { MusicXml, Package, Unknown };

struct Job {
    std::string input;
    InputKind kind = InputKind::Unknown;
    std::string name;    // its folder under DIR
    std::string folder;  // DIR/name
    int status = -1;
    std::string summary;
};

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

InputKind KindOf(const std::string& path) {
    using zmusicxml::EndsWith;
    if (EndsWith(path, ".musicxml") || EndsWith(path, ".xml") || EndsWith(path, ".mxl"))
        return InputKind::MusicXml;
    if (EndsWith(path, ".zdf") || EndsWith(path, ".szf")) return InputKind::Package;
    return InputKind::Unknown;
}

std::string Stem(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    // A folder name of dots would be DIR itself or its parent.
    return name.empty() || name[0] == '.' ? std::string("score") : name;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A folder that is no package stands for the scores and packages in it.
void Expand(const std::string& input, std::vector<Job>* jobs) {
    if (IsFolder(input) && !zmusicxml::EndsWith(input, ".zdf") &&
        !zmusicxml::EndsWith(input, ".zdf/")) {
        for (const std::string& name : Entries(input)) {
            std::string path = input + "/" + name;
            if (KindOf(path) != InputKind::Unknown)
                jobs->push_back(Job{path, KindOf(path), "", "", -1, ""});
        }
        return;
    }
    jobs->push_back(Job{input, KindOf(input), "", "", -1, ""});
}

// The header document of a package folder: the .zdf file of the folder's own name, else
// the only .zdf in it.
std::string HeaderOf(const std::string& folder) {
    std::string own = folder + "/" + Stem(folder) + ".zdf";
    struct stat info;
    if (stat(own.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return own;
    for (const std::string& name : Entries(folder))
        if (zmusicxml::EndsWith(name, ".zdf")) return folder + "/" + name;
    return std::string();
}

// Copies the package's documents (regular files only, never through a link) into `to`, so
// that the import's report.log is written there and the package itself stays as it was.
bool CopyPackage(const std::string& from, const std::vector<std::string>& names,
                 const std::string& to, std::string* error) {
    if (mkdir(to.c_str(), 0777) != 0 && errno != EEXIST) {
        *error = "cannot make " + to + ": " + strerror(errno);
        return false;
    }
    for (const std::string& name : names) {
        int in = open((from + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW);
        struct stat info;
        if (in < 0 || fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (in >= 0) close(in);
            continue;
        }
        int out = open((to + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
        bool ok = out >= 0;
        char buffer[1 << 16];
        ssize_t got;
        while (ok && (got = read(in, buffer, sizeof buffer)) > 0)
            ok = write(out, buffer, (size_t)got) == got;
        close(in);
        if (out >= 0) close(out);
        if (!ok) {
            *error = "cannot copy " + from + "/" + name + " to " + to;
            return false;
        }
    }
    return true;
}

// The job's one-line summary, kept in its folder for the parent process. Written through a
// new file and a rename, so a link left at its path is replaced, never written through.
void WriteSummary(const Job& job, const std::string& text) {
    std::string problem;
    zhost::ReplaceFile(job.folder + "/summary.txt", text, &problem);
}

std::string ReadSummary(const Job& job) {
    std::string text, problem;
    if (!zhost::ReadRegularFile(job.folder + "/summary.txt", 1 << 16, &text, &problem))
        return std::string();
    text = text.substr(0, text.find('\n'));
    return text;
}

// How many kinds a job's lost.json lists; 0 when it has none or cannot be read.
int LostKinds(const std::string& path) {
    std::string text, problem;
    zmusicxml::LostReport lost;
    if (!zhost::ReadRegularFile(path, 1 << 24, &text, &problem) || !lost.readJson(text)) return 0;
    return (int)lost.kinds().size();
}

int ScoreToPackage(const Job& job, const CommonOptions& common) {
    std::string document = job.folder + "/" + job.name + ".json";
    FromMusicXmlOptions from;
    from.input = job.input;
    from.save = document;
    from.lost = job.folder + "/lost.json";
    int status = RunFromMusicXml(from);
    if (status != 0) return status;
    ExportOptions exporting;
    exporting.document = document;
    exporting.toGiven = true;
    exporting.to = job.folder + "/" + job.name;
    status = RunExport(exporting, common);
    if (status != 0) return status;
    std::string error;
    if (!AddExportLost(document, from.lost, &error)) return Fail(1, error);
    int lost = LostKinds(from.lost);
    WriteSummary(job, "package " + exporting.to + ".zdf" +
                          (lost > 0 ? ", " + std::to_string(lost) + " kinds not carried (lost.json)"
                                    : std::string()));
    return 0;
}

int PackageToScore(const Job& job, const CommonOptions& common) {
    std::string source, header;
    std::vector<std::string> names;
    if (IsFolder(job.input)) {
        source = job.input;
        header = HeaderOf(job.input);
        if (header.empty())
            return Fail(2, job.input + ": a folder without a header document (.zdf)");
        names = Entries(job.input);
    } else {
        size_t slash = job.input.find_last_of('/');
        source = slash == std::string::npos ? std::string(".") : job.input.substr(0, slash);
        header = job.input;
        names = zmusicxml::EndsWith(job.input, ".szf")
                    ? std::vector<std::string>{header.substr(header.find_last_of('/') + 1)}
                    : Entries(source);
    }
    std::vector<std::string> documents;
    for (const std::string& name : names)
        if (zmusicxml::EndsWith(name, ".zdf") || zmusicxml::EndsWith(name, ".szf"))
            documents.push_back(name);
    std::string copy = job.folder + "/package";
    std::string error;
    if (!CopyPackage(source, documents, copy, &error)) return Fail(1, error);
    // The exporter's table above the package names its marks; the copy has it above it too.
    if (!CopyPackageTable(source + "/" + header.substr(header.find_last_of('/') + 1),
                          copy + "/" + header.substr(header.find_last_of('/') + 1), &error))
        return Fail(1, error);
    ImportOptions importing;
    importing.path = copy + "/" + header.substr(header.find_last_of('/') + 1);
    importing.save = job.folder + "/" + job.name + ".json";
    importing.complete =
        true;  // what the package carries and the importer leaves, the host restores
    importing.lost = job.folder + "/lost.json";
    int status = RunImport(importing, common);
    if (status != 0) return status;
    ToMusicXmlOptions to;
    to.document = importing.save;
    to.out = job.folder + "/" + job.name + ".musicxml";
    status = RunToMusicXml(to);
    if (status != 0) return status;
    WriteSummary(job, "MusicXML " + to.out);
    return 0;
}

// Runs in the job's own process; what the steps print goes to the job's convert.log.
int RunJob(const Job& job, const CommonOptions& shared) {
    std::string log = job.folder + "/convert.log";
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        fflush(stdout);
        fflush(stderr);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    CommonOptions common = shared;
    common.registry = job.folder + "/registry.json";
    common.alerts = job.folder + "/alerts.json";
    common.report = job.folder + "/report.json";
    common.quiet = false;
    int status =
        job.kind == InputKind::MusicXml ? ScoreToPackage(job, common) : PackageToScore(job, common);
    fflush(stdout);
    fflush(stderr);
    return status;
}

// The last line of the job's log: the reason it failed.
std::string LastLine(const std::string& path) {
    FILE* in = fopen(path.c_str(), "r");
    if (in == nullptr) return std::string();
    std::string last;
    char line[2048];
    while (fgets(line, sizeof line, in) != nullptr) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (!text.empty()) last = text;
    }
    fclose(in);
    return last;
}

}  // namespace

int RunConvert(const ConvertOptions& options, const CommonOptions& common) {
    std::vector<Job> jobs;
    for (const std::string& input : options.inputs) Expand(input, &jobs);
    if (jobs.empty()) return Fail(2, "no score or package to convert");
    if (mkdir(options.to.c_str(), 0777) != 0 && errno != EEXIST)
        return Fail(1, "cannot make " + options.to + ": " + strerror(errno));
    if (!IsFolder(options.to)) return Fail(1, options.to + " is not a folder");

    // Each input's folder: its name, numbered when two inputs have the same one.
    std::map<std::string, int> used;
    for (Job& job : jobs) {
        std::string stem = Stem(job.input);
        int n = ++used[stem];
        job.name = n == 1 ? stem : stem + "-" + std::to_string(n);
        job.folder = options.to + "/" + job.name;
    }

    int width =
        options.jobs > 0 ? options.jobs : (int)std::max(1u, std::thread::hardware_concurrency());
    bool bar = isatty(2) && !common.quiet && jobs.size() > 1;
    ProgressBar progress(stderr, ProgressBar::Clock::now());
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    int worst = 0;
    auto finish = [&](Job& job) {
        ++done;
        if (job.status == 0)
            job.summary = "ok      " + job.input + " -> " + ReadSummary(job);
        else
            job.summary = "FAILED  " + job.input + ": " + LastLine(job.folder + "/convert.log") +
                          " (" + job.folder + "/convert.log)";
        if (bar) progress.interrupt();
        fprintf(stdout, "%s\n", job.summary.c_str());
        fflush(stdout);
        if (bar) progress.step((long)done, (long)jobs.size());
        worst = std::max(worst, job.status);
    };
    fflush(stdout);
    fflush(stderr);
    while (done < jobs.size()) {
        while (running.size() < (size_t)width && next < jobs.size()) {
            Job& job = jobs[next];
            size_t index = next++;
            if (job.kind == InputKind::Unknown ||
                (mkdir(job.folder.c_str(), 0777) != 0 && errno != EEXIST)) {
                job.status = 2;
                ++done;
                job.summary =
                    "FAILED  " + job.input +
                    (job.kind == InputKind::Unknown
                         ? ": not MusicXML (.musicxml, .xml, .mxl) or a package (.zdf, .szf)"
                         : ": cannot make " + job.folder);
                fprintf(stdout, "%s\n", job.summary.c_str());
                worst = std::max(worst, 2);
                continue;
            }
            pid_t pid = fork();
            if (pid == 0) _exit(RunJob(job, common));
            if (pid < 0) {
                job.status = 1;
                finish(job);
                continue;
            }
            running[pid] = index;
        }
        if (running.empty()) continue;
        int raw = 0;
        pid_t pid = waitpid(-1, &raw, 0);
        if (pid < 0) break;
        auto found = running.find(pid);
        if (found == running.end()) continue;
        Job& job = jobs[found->second];
        running.erase(found);
        job.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1;
        finish(job);
    }
    if (bar) progress.end();
    int failed = 0;
    for (const Job& job : jobs) failed += job.status != 0;
    fprintf(stdout, "%zu converted, %d failed\n", jobs.size() - (size_t)failed, failed);
    return failed == 0 ? 0 : std::max(worst, 1);
}

}  // namespace zcli
