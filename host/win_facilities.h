// The few operating-system facilities the plug-ins use besides the host services: string
// resources, the per-user registry, path splitting and full paths, directory creation, file
// names between the system's code page and the header's UTF-8, the folder operations that
// put a package in place, and the plain-file reading and writing that keeps an imported
// package from leading a read or write anywhere else. On Windows they are the system's own
// (host/win32/, linked into each plug-in); elsewhere the stand-in platform provides them.
// The plug-ins compose paths with WIN_PATH_SEPARATOR.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include "host/plugin_module.h"

#if defined(_WIN32)
#define WIN_PATH_SEPARATOR '\\'
#define WIN_PATH_SEPARATOR_STR "\\"
#else
#define WIN_PATH_SEPARATOR '/'
#define WIN_PATH_SEPARATOR_STR "/"
#endif
#define WIN_MAX_PATH 260

// The C runtime's write that takes no stream lock (a plug-in writes from one thread);
// msvcrt.dll has none, so there it is the plain one.
#if defined(_WIN32)
#define WIN_FWRITE_UNLOCKED fwrite
#else
#define WIN_FWRITE_UNLOCKED fwrite_unlocked
#endif

// Registry results.
#define WIN_ERROR_SUCCESS 0
#define WIN_ERROR_FILE_NOT_FOUND 2
#define WIN_ERROR_MORE_DATA 234

// Directory creation results.
#define WIN_DIR_CREATED 0
#define WIN_DIR_EXISTS 1
#define WIN_DIR_FAILED 2

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WinRegKeyRecord* WinRegKey;

// Loads string `id` of the module into buffer (truncated to bufferSize - 1 characters and
// always NUL-terminated when bufferSize > 0). Returns the number of characters copied, 0 when
// the module has no such string (the buffer then holds the empty text).
int32_t WinLoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t bufferSize);

// Registry under the current user. Open fails with WIN_ERROR_FILE_NOT_FOUND when the key does
// not exist and `create` is 0. Query copies at most *size bytes; *size gets the value's size.
int32_t WinRegOpenKey(const char* subKey, int32_t create, WinRegKey* key);
int32_t WinRegQueryValue(WinRegKey key, const char* valueName, void* data, uint32_t* size);
int32_t WinRegSetValue(WinRegKey key, const char* valueName, const void* data, uint32_t size);
void WinRegCloseKey(WinRegKey key);

// Splits a path into drive ("C:" or empty), directory (with its trailing separator), file
// name and extension (with its leading point). Both '\' and '/' separate. Each part is cut
// to its buffer (size includes the NUL); a null part is skipped. On Windows the split goes by
// the characters of the code page: in a double-byte code page (932: "\x83\x5C") the second
// byte of a character may be a '\' that separates nothing.
void WinSplitPath(const char* path, char* drive, int32_t driveSize, char* dir, int32_t dirSize,
                  char* fname, int32_t fnameSize, char* ext, int32_t extSize);

// The full path of `path`, taken from the working folder when it is relative, into `full`
// (size includes the NUL); 0 when it does not fit. It names the folder a file of that path
// goes to. On Windows it is the system's own full path, in the code page's characters, with
// "." and ".." taken by name, as Windows takes them in every path it opens. Elsewhere nothing
// is normalised: "link/../pkg" is the "pkg" beside where the link leads, not beside the link.
int32_t WinFullPath(const char* path, char* full, int32_t size);

// Creates one directory level: WIN_DIR_CREATED, WIN_DIR_EXISTS or WIN_DIR_FAILED.
int32_t WinCreateDirectory(const char* path);

// --- file names in a package's header ---------------------------------------------------------
// The header document is UTF-8 and names the package's files in it; Windows names files in
// its ANSI code page, other systems in UTF-8, where these two copy. Both return 1 on success
// and 0 when the result does not fit `size` (which includes the NUL).

// The header's form of the system's file name `name`.
int32_t WinFileNameToUtf8(const char* name, char* utf8, int32_t size);

// The system's file name for the header's `value`: UTF-8 in the code page's form, and a value
// that is not UTF-8 (a header that named its files in the code page) as it stands. 0 also when
// the code page has no character for one of the value's.
int32_t WinFileNameFromUtf8(const char* value, char* name, int32_t size);

// --- Writing a package: into a fresh folder beside it, or file by file inside it --------------
// A package is written into a fresh folder and put in place of the previous one at the end,
// so that the previous package stays whole until then; where no such folder can be made it is
// written inside the package folder, each file new under a name of its own and renamed over
// the old one. None of these follows a link inside the folders it works on. They return 1 on
// success and 0 on failure unless said otherwise.

// The longest path, in bytes without the NUL, that the system's file functions take: the
// ANSI functions of Windows stop at MAX_PATH.
#if defined(_WIN32)
#define WIN_PATH_LIMIT 259
#else
#define WIN_PATH_LIMIT 4095
#endif

// What is at a path, the last name not followed when it is a link.
#define WIN_ENTRY_NONE 0
#define WIN_ENTRY_FILE 1
#define WIN_ENTRY_FOLDER 2
#define WIN_ENTRY_LINK 3
#define WIN_ENTRY_OTHER 4  // a pipe, a device, a socket
int32_t WinEntryKind(const char* path);

// The path with every link in it followed, into `resolved` (size includes the NUL); 0 when
// the path does not exist or its resolved form does not fit.
int32_t WinResolvePath(const char* path, char* resolved, int32_t resolvedSize);

// 1 when the folder at `path` is the root of a mounted file system (on Windows a volume
// mounted in a folder, or a drive's root): it cannot be renamed or exchanged with another.
int32_t WinIsMountPoint(const char* path);

// Creates a new, empty folder in the folder that holds `path`, with a short name of its own
// (".zdf-N", whatever `path` is called) that no other entry has; its path goes to `folder`
// (size includes the NUL).
int32_t WinCreateFolderBeside(const char* path, char* folder, int32_t folderSize);

// Creates `path` as a new regular file open for reading and writing ("w+"): null when
// anything, a link included, already has that name.
FILE* WinCreateNewFile(const char* path);

// Creates a new regular file with a short name of its own (".zdf-N") in `folder`, as
// WinCreateNewFile does; its path goes to `path` (size includes the NUL).
FILE* WinCreateNewFileIn(const char* folder, char* path, int32_t pathSize);

// Renames the file `from` over `to`. Whatever is at `to` but a folder (a file, a link, a pipe)
// is replaced, never followed.
int32_t WinReplaceFile(const char* from, const char* to);

// Removes what is at `path` unless it is a folder: a file, or a link as itself. 1 also when
// nothing is there.
int32_t WinRemoveFile(const char* path);

// How the file at `path` stands for a write that will replace it.
#define WIN_REPLACE_FREE 0       // nothing there, or no regular file (a link, a pipe: replaced)
#define WIN_REPLACE_READ_ONLY 1  // a file this process may not write, or that nobody may
#define WIN_REPLACE_HELD 2       // a file another program holds open, so that it cannot go
int32_t WinReplaceState(const char* path);

// 1 when a file in the folder at `path`, at any depth (links not followed), is held open by
// another program so that it cannot be removed or its folder moved. Only Windows holds files
// so; elsewhere 0.
int32_t WinFolderHeld(const char* path);

// Carries into folder `to` every entry of folder `from` whose name `to` does not have:
// files, and links as links, become further names of the same data where the file system
// allows it and copies elsewhere (on Windows a read-only file is copied, so that removing
// `from` later cannot clear the attribute they would share); folders are carried with what
// they hold. `to` and every folder carried take the permissions of their original, and its
// owner and group where the process may set them. Nothing in `from` changes. 1 also when
// `from` does not exist.
int32_t WinCarryOverEntries(const char* from, const char* to);

// Puts folder `fresh` at `target`. What was at `target` is then at `fresh`'s name; when
// `target` did not exist, nothing is. On Linux the two change places in one step; where the
// file system cannot do that, and on Windows, there is a moment between two renames when
// nothing is at `target`.
int32_t WinReplaceFolder(const char* fresh, const char* target);

// Removes the folder and everything in it; a link in it is removed, never followed. Anything
// else than a folder at `path` is left alone (0). 1 also when nothing is at `path`.
int32_t WinRemoveFolderTree(const char* path);

// --- the files an import reads and the report log it writes ---------------------------------
// Opens `path` for reading when it is a regular file (a link to one included), without waiting:
// a pipe or device put where a document was is never opened for reading. Null otherwise.
// Close with fclose.
FILE* WinOpenPlainFile(const char* path);

// Opens `path` for writing as an empty regular file, creating it when it does not exist. Never
// through a link, never a pipe, device or folder, and never a file that has other names (a hard
// link), whose truncation would reach them too. Null when that cannot be done. Close with fclose.
FILE* WinCreatePlainFile(const char* path);

#ifdef __cplusplus
}
#endif
