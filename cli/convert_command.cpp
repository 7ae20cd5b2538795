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
#include "cli/convert_account.h"
#include "cli/progress_bar.h"
#include "format/package_texts.h"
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
    std::string problem;  // why it cannot run; empty when it can
};

// How far the numbers of one stem's folders go.
constexpr int kMostNumberedFolders = 9999;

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

void AddJob(const std::string& input, std::vector<Job>* jobs) {
    Job job;
    job.input = input;
    job.kind = KindOf(input);
    jobs->push_back(job);
}

// A folder that is no package stands for the scores and packages in it.
void Expand(const std::string& input, std::vector<Job>* jobs) {
    if (IsFolder(input) && !zmusicxml::EndsWith(input, ".zdf") &&
        !zmusicxml::EndsWith(input, ".zdf/")) {
        for (const std::string& name : Entries(input)) {
            std::string path = input + "/" + name;
            if (KindOf(path) != InputKind::Unknown) AddJob(path, jobs);
        }
        return;
    }
    AddJob(input, jobs);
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

// Copies the package's documents (regular files only, never through a link, and opened
// without waiting, so a FIFO among them is left out) into the new folder `to`, so that the
// import's report.log is written there and the package itself stays as it was. Each copy is
// a file made new in a folder made new: no input can be written. False, with the reason, when
// a document cannot be copied or `header` is not among those copied.
bool CopyPackage(const std::string& from, const std::vector<std::string>& names,
                 const std::string& header, const std::string& to, std::string* error) {
    if (mkdir(to.c_str(), 0777) != 0) {
        *error = "cannot make " + to + ": " + strerror(errno);
        return false;
    }
    bool headerCopied = false;
    for (const std::string& name : names) {
        const std::string source = from + "/" + name;
        int in = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info;
        if (in < 0 || fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (in >= 0) close(in);
            continue;
        }
        int out = open((to + "/" + name).c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        bool ok = out >= 0;
        char buffer[1 << 16];
        ssize_t got = 0;
        while (ok && (got = read(in, buffer, sizeof buffer)) > 0)
            ok = write(out, buffer, (size_t)got) == got;
        ok = ok && got == 0;
        int why = errno;
        close(in);
        if (out >= 0 && close(out) != 0) ok = false;
        if (!ok) {
            *error = "cannot copy " + source + " to " + to + ": " + strerror(why);
            return false;
        }
        headerCopied = headerCopied || name == header;
    }
    if (!headerCopied) {
        *error = from + "/" + header + ": not a regular file that can be read; nothing to import";
        return false;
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

// Adds the kinds of the lost.json at `path` (of the steps in `steps` only); nothing when
// there is none or it cannot be read.
void ReadLost(const std::string& path, const std::vector<std::string>& steps,
              zmusicxml::LostReport* lost) {
    std::string text, problem;
    zmusicxml::LostReport read;
    if (!zhost::ReadRegularFile(path, 1 << 24, &text, &problem) || !read.readJson(text)) return;
    for (const zmusicxml::LostKind& k : read.kinds()) {
        if (std::find(steps.begin(), steps.end(), k.step) == steps.end()) continue;
        zmusicxml::LostReport one;
        one.add(k.step, k.kind, k.firstMeasure(), k.count);
        for (size_t i = 1; i < k.measures.size(); ++i) one.add(k.step, k.kind, k.measures[i], 0);
        lost->merge(one);
    }
}

// Writes the job's lost.json with every step's kinds; "partial: " leads the summary of a job
// that left a staff unbuilt.
void WriteAccount(const Job& job, const std::string& what, const ConvertAccount& account) {
    std::string problem;
    zhost::ReplaceFile(job.folder + "/lost.json", account.lost.json(), &problem);
    std::string text = AccountText(account);
    WriteSummary(job, (account.refusedStaff ? "partial: " : "") + what +
                          (text.empty() ? std::string() : ", " + text));
}

int ScoreToPackage(const Job& job, const CommonOptions& common) {
    std::string document = job.folder + "/" + job.name + ".json";
    FromMusicXmlOptions from;
    from.input = job.input;
    from.save = document;
    from.lost = job.folder + "/lost.json";
    int status = RunFromMusicXml(from);
    if (status != 0) return status;
    // The package path with its extension: a name holding a dot ("Op.1") would otherwise
    // lose what follows the dot as the extension.
    ExportOptions exporting;
    exporting.document = document;
    exporting.toGiven = true;
    exporting.to = job.folder + "/" + job.name + zorve::kHeaderExtension;
    status = RunExport(exporting, common);
    if (status != 0) return status;
    const std::string written = exporting.to + "/" + job.name + zorve::kHeaderExtension;
    struct stat info;
    if (stat(written.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Fail(1, "the export wrote no header document " + written);
    ConvertAccount account;
    ReadLost(from.lost, {zmusicxml::kStepMusicXml}, &account.lost);
    AddExportLosses(common, common.report, document, &account.lost);
    std::string error;
    if (!AddUnreportedExportLosses(document, &account.lost, &error)) return Fail(1, error);
    account.notesIn = MusicXmlNotes(job.input);
    account.notesWent = "carried";
    account.notesOut = PackageNotes(written);
    WriteAccount(job, "package " + written, account);
    if (account.notesIn > 0 && account.notesOut <= 0)
        return Fail(3, "the package holds none of the score's notes");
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
    std::string error, headerName = header.substr(header.find_last_of('/') + 1);
    if (!CopyPackage(source, documents, headerName, copy, &error)) return Fail(1, error);
    // The exporter's table above the package names its marks; the copy has it above it too.
    if (!CopyPackageTable(source + "/" + headerName, copy + "/" + headerName, &error))
        return Fail(1, error);
    ImportOptions importing;
    importing.path = copy + "/" + headerName;
    importing.save = job.folder + "/" + job.name + ".json";
    importing.complete =
        true;  // what the package carries and the importer leaves, the host restores
    std::vector<std::string> problems;
    zmusicxml::LostReport marksLost(zmusicxml::kStepImport);
    importing.completionProblems = &problems;
    importing.marksLost = &marksLost;
    int status = RunImport(importing, common);
    if (status != 0) return status;
    ToMusicXmlOptions to;
    to.document = importing.save;
    to.out = job.folder + "/" + job.name + ".musicxml";
    status = RunToMusicXml(to);
    if (status != 0) return status;
    // A package that an earlier convert wrote has the account of its steps beside its folder.
    ConvertAccount account;
    size_t parent = source.find_last_of('/');
    ReadLost(
        (parent == std::string::npos ? std::string(".") : source.substr(0, parent)) + "/lost.json",
        {zmusicxml::kStepMusicXml, zmusicxml::kStepExport}, &account.lost);
    AddImportLosses(copy + "/report.log", problems, &account.lost, &account.refusedStaff);
    account.lost.merge(marksLost);
    account.notesIn = PackageNotes(importing.path);
    account.notesOut = MusicXmlNotes(to.out);
    WriteAccount(job, "MusicXML " + to.out, account);
    if (account.notesIn > 0 && account.notesOut <= 0)
        return Fail(3, "none of the package's notes came back");
    return 0;
}

// Gives the job a folder under `to` that nothing used before: its stem, else the stem
// numbered -2, -3, ... Each folder is made here, before any job runs, so two inputs of one
// stem, a stem that looks numbered ("a-2") and any entry already in `to` (a folder of an
// earlier run, a plain file, a link) never share one. A folder that cannot be made fails the
// job with the system's reason.
void MakeJobFolder(const std::string& to, Job* job) {
    const std::string stem = Stem(job->input);
    for (int n = 1; n <= kMostNumberedFolders; ++n) {
        job->name = n == 1 ? stem : stem + "-" + std::to_string(n);
        job->folder = to + "/" + job->name;
        if (mkdir(job->folder.c_str(), 0777) == 0) return;
        if (errno != EEXIST) {
            job->problem = "cannot make " + job->folder + ": " + strerror(errno);
            return;
        }
    }
    job->problem = "cannot make a folder for it in " + to + ": " + stem + " to " + stem + "-" +
                   std::to_string(kMostNumberedFolders) + " are all taken";
}

// Runs in the job's own process; what the steps print goes to the job's convert.log.
int RunJob(const Job& job, const CommonOptions& shared) {
    std::string log = job.folder + "/convert.log";
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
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

// Why a job ended when its log says nothing: the process's status.
std::string HowItEnded(int raw) {
    if (raw < 0) return "its process could not be started";
    if (WIFSIGNALED(raw))
        return std::string("ended by signal ") + std::to_string(WTERMSIG(raw)) + " (" +
               strsignal(WTERMSIG(raw)) + ")";
    return "ended with exit status " + std::to_string(WEXITSTATUS(raw)) + " and no message";
}

// Runs the jobs, up to `width` at once, each in a child process, and prints each job's line
// as it ends (between the steps of the progress bar, when there is one); the worst status.
class JobRunner {
public:
    JobRunner(std::vector<Job>& jobs, const CommonOptions& common, int width)
        : jobs_(jobs),
          common_(common),
          width_(width),
          bar_(isatty(2) && !common.quiet && jobs.size() > 1),
          progress_(stderr, ProgressBar::Clock::now()) {}

    int run() {
        fflush(stdout);
        fflush(stderr);
        while (done_ < jobs_.size()) {
            while (running_.size() < (size_t)width_ && next_ < jobs_.size()) start(next_++);
            if (running_.empty()) continue;
            int raw = 0;
            pid_t pid = waitpid(-1, &raw, 0);
            if (pid < 0) break;
            auto found = running_.find(pid);
            if (found == running_.end()) continue;
            Job& job = jobs_[found->second];
            running_.erase(found);
            job.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1;
            finish(job, raw);
        }
        if (bar_) progress_.end();
        return worst_;
    }

private:
    // A job whose input is refused fails at once; the others get a child process each.
    void start(size_t index) {
        Job& job = jobs_[index];
        if (job.kind == InputKind::Unknown || !job.problem.empty()) {
            job.status = 2;
            ++done_;
            job.summary = "FAILED  " + job.input + ": " +
                          (job.kind == InputKind::Unknown
                               ? "not MusicXML (.musicxml, .xml, .mxl) or a package (.zdf, .szf)"
                               : job.problem);
            fprintf(stdout, "%s\n", job.summary.c_str());
            worst_ = std::max(worst_, 2);
            return;
        }
        pid_t pid = fork();
        if (pid == 0) _exit(RunJob(job, common_));
        if (pid < 0) {
            job.status = 1;
            finish(job, -1);
            return;
        }
        running_[pid] = index;
    }

    void finish(Job& job, int raw) {
        ++done_;
        std::string summary = ReadSummary(job);
        bool partial = summary.rfind("partial: ", 0) == 0;
        if (job.status == 0) {
            job.summary = (partial ? "partial " : "ok      ") + job.input + " -> " +
                          summary.substr(partial ? 9 : 0);
        } else {
            std::string reason = LastLine(job.folder + "/convert.log");
            if (reason.empty()) reason = HowItEnded(raw);
            job.summary =
                "FAILED  " + job.input + ": " + reason + " (" + job.folder + "/convert.log)";
        }
        if (bar_) progress_.interrupt();
        fprintf(stdout, "%s\n", job.summary.c_str());
        fflush(stdout);
        if (bar_) progress_.step((long)done_, (long)jobs_.size());
        worst_ = std::max(worst_, job.status);
    }

    std::vector<Job>& jobs_;
    const CommonOptions& common_;
    int width_;
    bool bar_;
    ProgressBar progress_;
    std::map<pid_t, size_t> running_;  // the jobs' child processes
    size_t next_ = 0, done_ = 0;
    int worst_ = 0;
};

}  // namespace

int RunConvert(const ConvertOptions& options, const CommonOptions& common) {
    std::vector<Job> jobs;
    for (const std::string& input : options.inputs) Expand(input, &jobs);
    if (jobs.empty()) return Fail(2, "no score or package to convert");
    if (mkdir(options.to.c_str(), 0777) != 0 && errno != EEXIST)
        return Fail(1, "cannot make " + options.to + ": " + strerror(errno));
    if (!IsFolder(options.to))
        return Fail(
            1, "cannot use " + options.to + " as the folder of the jobs: " + strerror(ENOTDIR));
    for (Job& job : jobs)
        if (job.kind != InputKind::Unknown) MakeJobFolder(options.to, &job);

    int width =
        options.jobs > 0 ? options.jobs : (int)std::max(1u, std::thread::hardware_concurrency());
    int worst = JobRunner(jobs, common, width).run();
    int failed = 0;
    for (const Job& job : jobs) failed += job.status != 0;
    fprintf(stdout, "%zu converted, %d failed\n", jobs.size() - (size_t)failed, failed);
    return failed == 0 ? 0 : std::max(worst, 1);
}

}  // namespace zcli
