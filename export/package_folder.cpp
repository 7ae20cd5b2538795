// Where a run writes its package. Where it can, into a fresh folder beside the package
// directory, put in place of the previous package only when the run has written everything:
// a run that is killed, fails to write or ends with an alert then leaves the previous package
// as it was. Entries of the previous package that the run does not write (the importer's
// report log, the user's own files) are carried into the fresh folder first, and once more
// before it takes the package's place. Where no fresh folder can be had, the run writes
// inside the package directory, each file under a name of its own and renamed over its
// file when it is written whole, so that no file of the package is ever cut.
#include "export/package_folder.h"

#include <cstring>

#include "export/export_output.h"
#include "export/export_state.h"
#include "host/win_facilities.h"

namespace {

// The fresh folder's path is at most the package directory's with a short name in place of
// the package's own.
constexpr int kFreshFolderPathSize = WIN_MAX_PATH + 32;
// A file of the package: a folder, a separator and a file name that holds the package name.
constexpr int kPackageFilePathSize = kFreshFolderPathSize + WIN_MAX_PATH + 1;
// The header, a staff log and a part score are open at once.
constexpr int kOpenFiles = 4;

// A file written inside the package directory, under its own name until it is whole.
struct InPlaceFile {
    FILE* file;  // null: the slot is free
    char written[kPackageFilePathSize];
    char target[kPackageFilePathSize];
};

struct PackageFolder {
    char package[WIN_MAX_PATH];        // the package directory, any link to it followed
    bool existed;                      // it held a previous package
    bool inPlace;                      // the run writes inside the package directory
    char fresh[kFreshFolderPathSize];  // the folder this run writes; empty when there is none
    InPlaceFile open[kOpenFiles];
};
PackageFolder folder;

bool CopyPath(char* destination, const char* source) {
    size_t length = strlen(source);
    if (length >= WIN_MAX_PATH) return false;
    memcpy(destination, source, length + 1);
    return true;
}

bool FilePath(char* path, const char* base, const char* fileName) {
    int n = snprintf(path, kPackageFilePathSize, "%s" WIN_PATH_SEPARATOR_STR "%s", base, fileName);
    return n >= 0 && n < kPackageFilePathSize;
}

// A fresh folder beside the package directory in which every file of the run has a path
// the system takes, with the previous package's entries carried into it.
bool BeginFreshFolder(size_t longestName) {
    if (!WinCreateFolderBeside(folder.package, folder.fresh, sizeof(folder.fresh))) {
        folder.fresh[0] = '\0';
        return false;
    }
    if (strlen(folder.fresh) + 1 + longestName <= WIN_PATH_LIMIT &&
        (!folder.existed || WinCarryOverEntries(folder.package, folder.fresh)))
        return true;
    DiscardPackageFolder();
    return false;
}

InPlaceFile* SlotOf(FILE* file) {
    for (InPlaceFile& slot : folder.open)
        if (slot.file == file) return &slot;
    return nullptr;
}

FILE* CreateInPlace(const char* target) {
    InPlaceFile* slot = SlotOf(nullptr);
    if (slot == nullptr || !CopyPath(slot->target, target)) return nullptr;
    slot->file = WinCreateNewFileIn(folder.package, slot->written, sizeof(slot->written));
    return slot->file;
}

}  // namespace

int FindPackagePlace(const char* packageDirectory) {
    memset(&folder, 0, sizeof(folder));
    int32_t kind = WinEntryKind(packageDirectory);
    if (kind == WIN_ENTRY_NONE)
        return CopyPath(folder.package, packageDirectory) ? kPackageNew : kPackageBlocked;
    folder.existed = true;
    // A volume mounted in a folder is a link on Windows; the package is written inside it.
    if (kind == WIN_ENTRY_LINK && WinIsMountPoint(packageDirectory) &&
        CopyPath(folder.package, packageDirectory))
        return kPackageExists;
    // A package directory that is a link to a folder is the user's way to keep it elsewhere:
    // the new package goes where the link leads.
    if (kind == WIN_ENTRY_LINK &&
        WinResolvePath(packageDirectory, folder.package, sizeof(folder.package)) &&
        WinEntryKind(folder.package) == WIN_ENTRY_FOLDER)
        return kPackageExists;
    if (kind == WIN_ENTRY_FOLDER && CopyPath(folder.package, packageDirectory))
        return kPackageExists;
    folder.package[0] = '\0';
    return kPackageBlocked;
}

int PackageFileState(const char* fileName) {
    char path[kPackageFilePathSize];
    if (!folder.existed || !FilePath(path, folder.package, fileName)) return WIN_REPLACE_FREE;
    return WinReplaceState(path);
}

bool PackageHeld() { return folder.existed && WinFolderHeld(folder.package) != 0; }

bool BeginPackageFolder(size_t longestName) {
    if (folder.package[0] == '\0') return false;
    // A mount point cannot be exchanged with a folder beside it.
    if (!(folder.existed && WinIsMountPoint(folder.package)) && BeginFreshFolder(longestName))
        return true;
    if (!folder.existed && WinCreateDirectory(folder.package) != WIN_DIR_CREATED) return false;
    folder.inPlace = true;
    return true;
}

FILE* CreatePackageFile(const char* fileName) {
    char target[kPackageFilePathSize];
    // A folder of the previous package where this file goes is the user's: putting the new
    // package in place would lose it, so the file counts as one that cannot be opened.
    if (!FilePath(target, folder.package, fileName) || WinEntryKind(target) == WIN_ENTRY_FOLDER)
        return nullptr;
    if (folder.inPlace) return CreateInPlace(target);

    char path[kPackageFilePathSize];
    if (folder.fresh[0] == '\0' || !FilePath(path, folder.fresh, fileName)) return nullptr;
    // The entry carried over under this name is the previous package's, which this file
    // replaces.
    if (!WinRemoveFile(path)) return nullptr;
    return WinCreateNewFile(path);
}

bool ClosePackageFile(FILE* file, bool written) {
    if (file == nullptr) return true;
    bool ok = CloseChecked(file) && written;
    InPlaceFile* slot = folder.inPlace ? SlotOf(file) : nullptr;
    if (slot == nullptr) return ok;
    ok = ok && WinReplaceFile(slot->written, slot->target);
    if (!ok) WinRemoveFile(slot->written);
    slot->file = nullptr;
    return ok;
}

bool PlacePackageFolder() {
    if (folder.inPlace) return true;  // every file went to its place when it was closed
    if (folder.fresh[0] == '\0') return false;
    // A file held open in the previous package would keep it from being moved or removed.
    if (PackageHeld() || !WinCarryOverEntries(folder.package, folder.fresh) ||
        !WinReplaceFolder(folder.fresh, folder.package)) {
        DiscardPackageFolder();
        return false;
    }
    // The fresh folder's name now holds the previous package, or nothing.
    WinRemoveFolderTree(folder.fresh);
    folder.fresh[0] = '\0';
    return true;
}

void DiscardPackageFolder() {
    for (InPlaceFile& slot : folder.open) {
        if (slot.file == nullptr) continue;
        WinRemoveFile(slot.written);  // closed (or given up) by the caller
        slot.file = nullptr;
    }
    if (folder.fresh[0] == '\0') return;
    WinRemoveFolderTree(folder.fresh);
    folder.fresh[0] = '\0';
}
