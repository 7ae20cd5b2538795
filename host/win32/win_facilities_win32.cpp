// The operating-system facilities of host/win_facilities.h on Windows, linked into each
// plug-in: strings through LoadStringA and the module handle, the registry under
// HKEY_CURRENT_USER, the C runtime's path splitting and directory creation, and file names
// between the ANSI code page and UTF-8.
#include <direct.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "host/win_facilities.h"

namespace {

HKEY KeyOf(WinRegKey key) { return (HKEY)key; }

// Copies a part into the caller's buffer, cut to its size and NUL-terminated; a null buffer
// or a size below 1 leaves the part out.
void CopyPart(const char* text, char* buffer, int32_t bufferSize) {
    if (!buffer || bufferSize < 1) return;
    size_t n = strlen(text);
    if (n > (size_t)(bufferSize - 1)) n = (size_t)(bufferSize - 1);
    memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// Room for the UTF-16 form of a file name or a header's value.
constexpr int WIDE_NAME_SIZE = 4 * WIN_MAX_PATH;

// `text` from code page `from` to code page `to`, through UTF-16, into `out` (size includes
// the NUL). False when the result does not fit, or `to` has no character for one of the
// text's.
bool Recode(const char* text, UINT from, UINT to, char* out, int32_t size) {
    if (!text || !out || size < 1) return false;
    size_t length = strlen(text);
    out[0] = '\0';
    if (length == 0) return true;
    if (length >= (size_t)WIDE_NAME_SIZE || size < 2) return false;
    wchar_t wide[WIDE_NAME_SIZE];
    int units = MultiByteToWideChar(from, 0, text, (int)length, wide, WIDE_NAME_SIZE);
    if (units <= 0) return false;
    // A character the code page lacks is never replaced by a look-alike or "?", which would
    // name another file; UTF-8 has every character and takes neither option.
    BOOL lacking = FALSE;
    bool toUtf8 = to == CP_UTF8;
    int n = WideCharToMultiByte(to, toUtf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, units, out, size - 1,
                                nullptr, toUtf8 ? nullptr : &lacking);
    if (n <= 0 || lacking) {
        out[0] = '\0';
        return false;
    }
    out[n] = '\0';
    return true;
}

// True when the code page of file names is UTF-8 already (a system set to use it).
bool NamesAreUtf8() { return GetACP() == CP_UTF8; }

}  // namespace

extern "C" {

int32_t WinLoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t bufferSize) {
    // A size of 0 would ask LoadStringA for a pointer to the resource instead.
    if (!buffer || bufferSize < 1) return 0;
    buffer[0] = '\0';
    if (!module) return 0;
    int n = LoadStringA((HINSTANCE)module, (UINT)id, buffer, (int)bufferSize);
    if (n <= 0) buffer[0] = '\0';
    return n > 0 ? n : 0;
}

int32_t WinRegOpenKey(const char* subKey, int32_t create, WinRegKey* key) {
    if (!subKey || !key) return WIN_ERROR_FILE_NOT_FOUND;
    *key = nullptr;
    HKEY opened = nullptr;
    LONG result = create ? RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &opened, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &opened);
    if (result != ERROR_SUCCESS) return (int32_t)result;
    *key = (WinRegKey)opened;
    return WIN_ERROR_SUCCESS;
}

int32_t WinRegQueryValue(WinRegKey key, const char* valueName, void* data, uint32_t* size) {
    if (!key || !valueName || !size) return WIN_ERROR_FILE_NOT_FOUND;
    DWORD room = (DWORD)*size;
    LONG result = RegQueryValueExA(KeyOf(key), valueName, nullptr, nullptr, (BYTE*)data, &room);
    *size = (uint32_t)room;
    return (int32_t)result;
}

int32_t WinRegSetValue(WinRegKey key, const char* valueName, const void* data, uint32_t size) {
    if (!key || !valueName || (!data && size > 0)) return WIN_ERROR_FILE_NOT_FOUND;
    return (int32_t)RegSetValueExA(KeyOf(key), valueName, 0, REG_BINARY, (const BYTE*)data,
                                   (DWORD)size);
}

void WinRegCloseKey(WinRegKey key) {
    if (key) RegCloseKey(KeyOf(key));
}

void WinSplitPath(const char* path, char* drive, int32_t driveSize, char* dir, int32_t dirSize,
                  char* fname, int32_t fnameSize, char* ext, int32_t extSize) {
    char whole[_MAX_PATH], d[_MAX_DRIVE], p[_MAX_DIR], n[_MAX_FNAME], e[_MAX_EXT];
    // Paths come from buffers of _MAX_PATH bytes; a longer one is split as far as it fits.
    CopyPart(path ? path : "", whole, sizeof whole);
    if (_splitpath_s(whole, d, sizeof d, p, sizeof p, n, sizeof n, e, sizeof e) != 0)
        d[0] = p[0] = n[0] = e[0] = '\0';
    CopyPart(d, drive, driveSize);
    CopyPart(p, dir, dirSize);
    CopyPart(n, fname, fnameSize);
    CopyPart(e, ext, extSize);
}

int32_t WinFileNameToUtf8(const char* name, char* utf8, int32_t size) {
    if (NamesAreUtf8()) {
        if (!name || !utf8 || size < 1 || strlen(name) >= (size_t)size) return 0;
        CopyPart(name, utf8, size);
        return 1;
    }
    return Recode(name, CP_ACP, CP_UTF8, utf8, size) ? 1 : 0;
}

int32_t WinFileNameFromUtf8(const char* value, char* name, int32_t size) {
    if (!value || !name || size < 1) return 0;
    // A value that is not UTF-8 was written in the code page, as the header of a package made
    // on Windows once was, and names its file as it stands.
    bool utf8 = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, value, -1, nullptr, 0) > 0;
    if (utf8 && !NamesAreUtf8()) return Recode(value, CP_UTF8, CP_ACP, name, size) ? 1 : 0;
    if (strlen(value) >= (size_t)size) return 0;
    CopyPart(value, name, size);
    return 1;
}

int32_t WinFullPath(const char* path, char* full, int32_t size) {
    if (!path || !*path || !full || size < 1) return 0;
    // The narrow path goes to the system as it stands: it is in the code page, which the C++
    // library's path conversion does not know.
    DWORD n = GetFullPathNameA(path, (DWORD)size, full, nullptr);
    return n > 0 && n < (DWORD)size ? 1 : 0;
}

int32_t WinCreateDirectory(const char* path) {
    if (!path || !*path) return WIN_DIR_FAILED;
    if (_mkdir(path) == 0) return WIN_DIR_CREATED;
    if (errno != EEXIST) return WIN_DIR_FAILED;
    DWORD attributes = GetFileAttributesA(path);
    bool isDirectory =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return isDirectory ? WIN_DIR_EXISTS : WIN_DIR_FAILED;
}

}  // extern "C"
