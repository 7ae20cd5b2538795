// The per-user registry as a small JSON file: keys, their value names and each value's bytes
// in hexadecimal. The file is $ZORVE_REGISTRY, else registry.json under $XDG_CONFIG_HOME/zorve/
// or ~/.config/zorve/. It is read at every call and written at every change, so the file on
// disk is always the registry. A write keeps every other key and every member it does not
// know, and replaces the file through a temporary one. A file that exists but cannot be read
// as a registry is the user's to mend: it counts as empty, is never written, and a warning
// says so once.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "host/win_facilities.h"
#include "platform/json_reader.h"
#include "platform/regular_file.h"
#include "platform/session.h"

struct WinRegKeyRecord {
    std::string name;
};

namespace {

using zhost::Json;

const char* kFormatName = "zorve-registry";
// A registry holds a handful of short values.
const size_t kMaxRegistrySize = size_t(16) << 20;

std::string RegistryPath() {
    const char* explicitPath = getenv("ZORVE_REGISTRY");
    if (explicitPath && *explicitPath) return explicitPath;
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/zorve/registry.json";
    const char* home = getenv("HOME");
    return std::string(home ? home : ".") + "/.config/zorve/registry.json";
}

// The registry file as read: its whole root, or nothing usable.
struct RegistryFile {
    std::string path;
    Json root = Json::object();  // "format", "version", "keys" and whatever else it holds
    bool usable = true;          // false: damaged, and left as it is
};

bool Damaged(RegistryFile* file, const std::string& why) {
    file->usable = false;
    file->root = Json::object();
    zhost::HostWarning("the registry file " + file->path + " " + why +
                       "; it is left as it is, and nothing is saved in it");
    return false;
}

// Reads the file; a missing one is an empty registry.
RegistryFile ReadRegistry() {
    RegistryFile file;
    file.path = RegistryPath();
    struct stat info;
    if (stat(file.path.c_str(), &info) != 0 && errno == ENOENT) return file;
    std::string text, problem;
    if (!zhost::ReadRegularFile(file.path, kMaxRegistrySize, &text, &problem)) {
        Damaged(&file, problem);
        return file;
    }
    Json root;
    if (!zhost::ReadJson(text, &root, &problem)) {
        Damaged(&file, "is not valid (" + problem + ")");
        return file;
    }
    if (!root.is_object() || (root.contains("format") && root["format"] != kFormatName) ||
        (root.contains("keys") && !root["keys"].is_object())) {
        Damaged(&file, "is not a registry");
        return file;
    }
    if (!root.contains("keys")) root["keys"] = Json::object();
    file.root = std::move(root);
    return file;
}

Json& Keys(RegistryFile& file) {
    if (!file.root.contains("keys")) file.root["keys"] = Json::object();
    return file.root["keys"];
}

bool WriteRegistry(RegistryFile& file) {
    if (!file.usable) return false;
    file.root["format"] = kFormatName;
    if (!file.root.contains("version")) file.root["version"] = 1;
    // One top-level member a line, each value compact: indenting would make a file that
    // nests deeply grow with every write. Names are 8-bit host text; a byte that is not
    // UTF-8 must not stop the write.
    std::string text = "{";
    for (auto it = file.root.begin(); it != file.root.end(); ++it) {
        text += it == file.root.begin() ? "\n  " : ",\n  ";
        text += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
        text += it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    text += "\n}\n";
    std::string problem;
    if (zhost::ReplaceFile(file.path, text, &problem)) return true;
    zhost::HostWarning("the registry file " + file.path + " " + problem);
    return false;
}

std::string ToHex(const uint8_t* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; i++) {
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 0xF];
    }
    return hex;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool FromHex(const std::string& hex, std::string* bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]);
        int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        *bytes += (char)(high * 16 + low);
    }
    return true;
}

}  // namespace

extern "C" {

int32_t WinRegOpenKey(const char* subKey, int32_t create, WinRegKey* key) {
    if (!subKey || !key) return WIN_ERROR_FILE_NOT_FOUND;
    *key = nullptr;
    RegistryFile file = ReadRegistry();
    Json& keys = Keys(file);
    if (!keys.contains(subKey) || !keys[subKey].is_object()) {
        if (!create) return WIN_ERROR_FILE_NOT_FOUND;
        keys[subKey] = Json::object();
        if (!WriteRegistry(file)) return WIN_ERROR_FILE_NOT_FOUND;
    }
    *key = new WinRegKeyRecord{subKey};
    return WIN_ERROR_SUCCESS;
}

int32_t WinRegQueryValue(WinRegKey key, const char* valueName, void* data, uint32_t* size) {
    if (!key || !valueName || !size) return WIN_ERROR_FILE_NOT_FOUND;
    RegistryFile file = ReadRegistry();
    Json& keys = Keys(file);
    if (!keys.contains(key->name) || !keys[key->name].is_object()) return WIN_ERROR_FILE_NOT_FOUND;
    const Json& values = keys[key->name];
    if (!values.contains(valueName) || !values[valueName].is_string()) {
        return WIN_ERROR_FILE_NOT_FOUND;
    }
    std::string bytes;
    if (!FromHex(values[valueName].get<std::string>(), &bytes)) return WIN_ERROR_FILE_NOT_FOUND;
    uint32_t room = *size;
    *size = (uint32_t)bytes.size();
    if (!data) return WIN_ERROR_SUCCESS;
    size_t n = bytes.size() < room ? bytes.size() : room;
    if (n > 0) memcpy(data, bytes.data(), n);
    return bytes.size() > room ? WIN_ERROR_MORE_DATA : WIN_ERROR_SUCCESS;
}

int32_t WinRegSetValue(WinRegKey key, const char* valueName, const void* data, uint32_t size) {
    if (!key || !valueName || (!data && size > 0)) return WIN_ERROR_FILE_NOT_FOUND;
    RegistryFile file = ReadRegistry();
    Json& keys = Keys(file);
    if (!keys.contains(key->name) || !keys[key->name].is_object()) {
        keys[key->name] = Json::object();
    }
    keys[key->name][valueName] = ToHex((const uint8_t*)data, size);
    return WriteRegistry(file) ? WIN_ERROR_SUCCESS : WIN_ERROR_FILE_NOT_FOUND;
}

void WinRegCloseKey(WinRegKey key) { delete key; }

}  // extern "C"
