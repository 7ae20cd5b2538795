// Where a run writes its package: a fresh folder beside the package directory, put in place
// of the previous package only when the run has written everything. A run that is killed,
// fails to write or ends with an alert leaves the previous package as it was; entries of the
// previous package that the run does not write (the importer's report log, the user's own
// files) are carried over into the new one before it takes the package's place.
#include "export/package_folder.h"

#include <cstdarg>
#include <cstring>

#include "export/export_state.h"
#include "host/win_facilities.h"

namespace {

// The fresh folder's name is the package directory's (at most 259 characters) with a dot
// before it and the process and a count after it.
constexpr int FRESH_FOLDER_PATH_SIZE = WIN_MAX_PATH + 64;
// A file of the package: a folder, a separator and a file name that holds the package name.
constexpr int PACKAGE_FILE_PATH_SIZE = FRESH_FOLDER_PATH_SIZE + WIN_MAX_PATH + 1;

struct PackageFolder {
    char package[WIN_MAX_PATH];          // the package directory, any link to it followed
    char fresh[FRESH_FOLDER_PATH_SIZE];  // the folder this run writes; empty when there is none
};
PackageFolder folder;

bool CopyPath(char* destination, const char* source) {
    size_t length = strlen(source);
    if (length >= WIN_MAX_PATH) return false;
    memcpy(destination, source, length + 1);
    return true;
}

bool FilePath(char* path, const char* base, const char* fileName) {
    int n =
        snprintf(path, PACKAGE_FILE_PATH_SIZE, "%s" WIN_PATH_SEPARATOR_STR "%s", base, fileName);
    return n >= 0 && n < PACKAGE_FILE_PATH_SIZE;
}

}  // namespace

int FindPackagePlace(const char* packageDirectory) {
    folder.package[0] = '\0';
    folder.fresh[0] = '\0';
    int32_t kind = WinEntryKind(packageDirectory);
    if (kind == WIN_ENTRY_NONE)
        return CopyPath(folder.package, packageDirectory) ? kPackageNew : kPackageBlocked;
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

bool BeginPackageFolder() {
    return folder.package[0] != '\0' &&
           WinCreateFolderBeside(folder.package, folder.fresh, sizeof(folder.fresh)) != 0;
}

FILE* CreatePackageFile(const char* format, ...) {
    char fileName[WIN_MAX_PATH];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(fileName, sizeof(fileName), format, args);
    va_end(args);
    if (n < 0 || n >= (int)sizeof(fileName) || folder.fresh[0] == '\0') return nullptr;

    char path[PACKAGE_FILE_PATH_SIZE];
    // A folder of the previous package where this file goes is the user's: putting the new
    // package in place would lose it, so the file counts as one that cannot be opened.
    if (!FilePath(path, folder.package, fileName) || WinEntryKind(path) == WIN_ENTRY_FOLDER)
        return nullptr;
    if (!FilePath(path, folder.fresh, fileName)) return nullptr;
    return WinCreateNewFile(path);
}

bool PlacePackageFolder() {
    if (folder.fresh[0] == '\0') return false;
    if (!WinCarryOverEntries(folder.package, folder.fresh) ||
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
    if (folder.fresh[0] == '\0') return;
    WinRemoveFolderTree(folder.fresh);
    folder.fresh[0] = '\0';
}
