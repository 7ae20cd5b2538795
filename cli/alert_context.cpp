/*
 * Explains a plug-in's alert by looking again at what it was about. NoteForAlert sends exporter
 * alerts to ExporterNote, which goes by resource id, and importer alerts to ImporterNote, which
 * goes by the alert's text. Both rebuild the paths from the session's last typed text, and the Why
 * functions then examine the disk to find a likely reason. They run after the failure and try no
 * write themselves, so an empty reason means only that no obstacle was seen; WithReason then
 * leaves the reason out.
 */
#include "cli/alert_context.h"

#include <filesystem>
#include <system_error>

#include "format/package_texts.h"
#include "host/host_services.h"
#include "host/win_facilities.h"
#include "resources/export_resource_ids.h"
#include "resources/import_resource_ids.h"

namespace zcli {

namespace {

namespace fs = std::filesystem;

// Normalizing is purely textual, so the path need not exist: "a/../b" becomes "b" under the
// current folder. If the system cannot make it absolute, the text is shown as given.
std::string Absolute(const std::string& path) {
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// The system's words for an error: "Permission denied", "No such file or directory".
std::string Reason(std::errc error) { return std::make_error_code(error).message(); }

// The file's status; false with the system's reason when it cannot be had.
bool StatusOf(const std::string& path, fs::file_status* status, std::string* reason) {
    // The error_code overload keeps a failed lookup from throwing while an alert is being
    // explained.
    std::error_code error;
    *status = fs::status(path, error);
    if (!error) return true;
    *reason = error.message();
    return false;
}

// True if any one of the three bits is set, whoever runs the command. For writing, mode 0444 fails
// and 0644 passes, so "permission denied" is reported only when nobody has the bit.
bool Allows(const fs::file_status& status, fs::perms owner, fs::perms group, fs::perms others) {
    return (status.permissions() & (owner | group | others)) != fs::perms::none;
}

// Why nothing can be made inside `folder`; empty when nothing is in the way.
std::string WhyNotInFolder(const std::string& folder) {
    fs::file_status status;
    std::string reason;
    if (!StatusOf(folder, &status, &reason)) return reason;
    // Checked before the permissions, since the write bit of a plain file says nothing about
    // making entries under it.
    if (!fs::is_directory(status)) return Reason(std::errc::not_a_directory);
    if (!Allows(status, fs::perms::owner_write, fs::perms::group_write, fs::perms::others_write))
        return Reason(std::errc::permission_denied);
    return "";
}

std::string ParentOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    // A bare name such as "ave.zdf" has no parent part; "." stands for the current folder, as an
    // empty path has no status.
    return parent.empty() ? "." : parent;
}

// Why the folder `path` cannot be made; empty when the system gives no reason.
std::string WhyNoFolder(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    // A folder that already exists is no obstacle, so it yields no reason; anything else of that
    // name blocks the folder. If nothing is there, the cause is sought in the parent.
    if (!error && fs::exists(status))
        return fs::is_directory(status) ? "" : "a file of that name is in the way";
    return WhyNotInFolder(ParentOf(path));
}

// Why the file `path` cannot be opened for writing.
std::string WhyNoFile(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    // Both tests are needed so that a missing file is handled alike whether it comes back as an
    // error or as a status. A file not there yet depends on its folder instead.
    if (error || !fs::exists(status)) return WhyNotInFolder(ParentOf(path));
    if (fs::is_directory(status)) return Reason(std::errc::is_a_directory);
    if (!Allows(status, fs::perms::owner_write, fs::perms::group_write, fs::perms::others_write))
        return Reason(std::errc::permission_denied);
    return "";
}

// Why the file `path` cannot be read.
std::string WhyUnreadable(const std::string& path) {
    fs::file_status status;
    std::string reason;
    if (!StatusOf(path, &status, &reason)) return reason;
    // Comes before the regular-file test, which a folder would also fail, with less helpful words.
    if (fs::is_directory(status)) return "it is a folder";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    if (!Allows(status, fs::perms::owner_read, fs::perms::group_read, fs::perms::others_read))
        return Reason(std::errc::permission_denied);
    return "";
}

std::string WithReason(const std::string& what, const std::string& reason) {
    return reason.empty() ? what : what + ": " + reason;
}

// The package as the exporter makes it from the typed text: the folder (".zdf" added when
// the text has no extension), the package name and the folder that holds the package.
struct Package {
    // typed is kept for messages and for the length check. parent must keep its closing separator,
    // because the mapping table's name is appended to it directly.
    std::string typed, folder, name, parent;
};

// With "songs/ave" the extension is empty, so the folder becomes the full path of "songs/ave.zdf",
// with name "ave" and parent "songs/". A text that has an extension is used as it stands. Only
// folder is made absolute; name and parent are pieces of the typed text.
Package PackageOf(const std::string& typed) {
    char drive[WIN_MAX_PATH], dir[WIN_MAX_PATH], name[WIN_MAX_PATH], ext[WIN_MAX_PATH];
    WinSplitPath(typed.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                 sizeof ext);
    Package package;
    package.typed = typed;
    package.folder = Absolute(ext[0] == '\0' ? typed + zorve::kHeaderExtension : typed);
    package.name = name;
    package.parent = std::string(drive) + dir;
    return package;
}

// --- the exporter's alerts ------------------------------------------------------------------

AlertNote PathNote(const Package& p, const zhost::Session& session) {
    // The tests run from the most specific cause to the general one, and the first match wins.
    // Cancelling comes first because the typed text then explains nothing.
    if (session.dialogCancelled) return {"", "the directory dialog was cancelled"};
    // One place is kept for the closing null, so the longest path allowed is WIN_MAX_PATH - 1
    // characters.
    if (p.typed.size() >= WIN_MAX_PATH)
        return {"", "the path is longer than " + std::to_string(WIN_MAX_PATH - 1) + " characters"};
    // Happens when the text ends in a separator, as in "songs/".
    if (p.name.empty()) return {"", "\"" + p.typed + "\" names no package"};
    if (p.name.find_first_of("<&") != std::string::npos)
        return {"", "a package name cannot hold \"<\" or \"&\": " + p.name};
    // The text itself is acceptable, so the cause is looked for on disk.
    return {"", WithReason("cannot make the folder " + p.folder, WhyNoFolder(p.folder))};
}

AlertNote OverwriteNote(const Package& p, const RunFacts& facts, int answer) {
    // Any answer other than an explicit no counts as yes.
    bool yes = answer != HOST_ANSWER_NO;
    std::string suffix = std::string(" (answered ") + (yes ? "yes" : "no") + ": " +
                         (facts.answerGiven ? "--answer" : "the default of --answer") + ")";
    // This longer hint is for a refusal the user did not ask for: the no came from the default and
    // the package from the registry. An explicit --answer no gets the plain line below.
    if (!yes && !facts.answerGiven && facts.fromRegistry)
        return {suffix, p.folder +
                            " exists: it is the last package, from the registry, and may "
                            "hold another score; nothing was written (--answer yes replaces it)"};
    return {
        suffix,
        p.folder + " exists; " +
            (yes ? "it is replaced when the export ends; files the export does not write are kept"
                 : "nothing was written")};
}

AlertNote FileNote(const std::string& file) {
    return {"", WithReason("cannot open " + file, WhyNoFile(file))};
}

// The first staff file of the run that cannot be opened.
AlertNote StaffFileNote(const Package& p, const RunFacts& facts, const char* extension) {
    // The alert does not say which staff failed, so the slots are tried in export order, both ends
    // included.
    for (int slot = facts.firstSlot; slot <= facts.lastSlot; ++slot) {
        // Slot 3 of package "ave" gives "3.ave" plus the extension, inside the package folder.
        std::string file = p.folder + "/" + std::to_string(slot) + "." + p.name + extension;
        if (!WhyNoFile(file).empty()) return FileNote(file);
    }
    // Reached when no slot shows an obstacle, so no single file can be named.
    return {"", "cannot open a staff's file in " + p.folder};
}

AlertNote ExporterNote(int id, const zhost::Session& session, const RunFacts& facts, int answer) {
    // Worked out from the typed text for every id, even those that end up with no note.
    Package p = PackageOf(session.lastTyped);
    switch (id) {
        case EXPORT_ALERT_PATH: return PathNote(p, session);
        case EXPORT_QUESTION_OVERWRITE: return OverwriteNote(p, facts, answer);
        case EXPORT_ALERT_HEADER_FILE:
            return FileNote(p.folder + "/" + p.name + zorve::kHeaderExtension);
        case EXPORT_ALERT_MAIN_SCORE_FILE:
            return FileNote(p.folder + "/" + p.name + zorve::kScoreExtension);
        case EXPORT_ALERT_PART_SCORE_FILE: return StaffFileNote(p, facts, zorve::kScoreExtension);
        case EXPORT_ALERT_LOG_FILE: return StaffFileNote(p, facts, zorve::kLogExtension);
        case EXPORT_ALERT_PACKAGE_PLACE:
            return {"", "the package written beside " + p.folder + " could not take its place"};
        case EXPORT_ALERT_NO_TABLE_FILE:
            // The table is looked for beside the package, not inside it.
            return {"", "no file " + Absolute(p.parent + zorve::kMappingTableFileName)};
        case EXPORT_ALERT_MISSING_ARTICULATION:
        case EXPORT_ALERT_MISSING_SINGLE_CHAR:
        case EXPORT_ALERT_MISSING_SHAPE:
        case EXPORT_ALERT_MISSING_CHORD:
            return {"", "the staff logs are in " + p.folder + "; the table is " +
                            Absolute(p.parent + zorve::kMappingTableFileName)};
        // An empty note: the alert is shown with nothing added.
        default: return {};
    }
}

// --- the importer's alerts ------------------------------------------------------------------

AlertNote ImporterNote(const std::string& text, const zhost::Session& session) {
    // Unlike the exporter's path, this one gets no extension added.
    const std::string path = Absolute(session.lastTyped);
    if (text == IMPORT_TEXT_NOT_FOUND)
        return {"", WithReason("cannot read " + path, WhyUnreadable(path))};
    if (text == IMPORT_TEXT_NO_INFORMATION)
        return {"", path + " holds neither a <score> element nor <Zdfitem> items"};
    return {};
}

}  // namespace

// Shares PackageOf with the notes, so callers and alerts name the same folder.
std::string PackageFolderOf(const std::string& typed) { return PackageOf(typed).folder; }

AlertNote NoteForAlert(const zhost::AlertShown& alert, const zhost::Session& session,
                       const RunFacts& facts) {
    if (facts.exporter) return ExporterNote(alert.id, session, facts, alert.answer);
    return ImporterNote(alert.text, session);
}

}  // namespace zcli
