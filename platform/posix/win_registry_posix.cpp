// The per-user registry as a small JSON file: keys, their value names and each value's bytes
// in hexadecimal. The file is $ZORVE_REGISTRY, else registry.json under $XDG_CONFIG_HOME/zorve/
// or ~/.config/zorve/. It is read at every call and written at every change, so the file on
// disk is always the registry. A file that cannot be read as a registry counts as empty.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/win_facilities.h"

struct WinRegKeyRecord {
    std::string name;
};

namespace {

using nlohmann::json;

const char* kFormatName = "zorve-registry";

std::string RegistryPath() {
    const char* explicitPath = getenv("ZORVE_REGISTRY");
    if (explicitPath && *explicitPath) return explicitPath;
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/zorve/registry.json";
    const char* home = getenv("HOME");
    return std::string(home ? home : ".") + "/.config/zorve/registry.json";
}

// The "keys" object of the registry file: key name -> value name -> hex bytes.
json ReadKeys() {
    std::ifstream in(RegistryPath(), std::ios::binary);
    if (!in) return json::object();
    json root = json::parse(in, nullptr, false);
    if (!root.is_object() || !root.contains("keys") || !root["keys"].is_object()) {
        return json::object();
    }
    return root["keys"];
}

bool WriteKeys(const json& keys) {
    std::string path = RegistryPath();
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    json root = {{"format", kFormatName}, {"version", 1}, {"keys", keys}};
    // Names are 8-bit host text; a byte that is not UTF-8 must not stop the write.
    out << root.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return (bool)out;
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
    json keys = ReadKeys();
    if (!keys.contains(subKey) || !keys[subKey].is_object()) {
        if (!create) return WIN_ERROR_FILE_NOT_FOUND;
        keys[subKey] = json::object();
        if (!WriteKeys(keys)) return WIN_ERROR_FILE_NOT_FOUND;
    }
    *key = new WinRegKeyRecord{subKey};
    return WIN_ERROR_SUCCESS;
}

int32_t WinRegQueryValue(WinRegKey key, const char* valueName, void* data, uint32_t* size) {
    if (!key || !valueName || !size) return WIN_ERROR_FILE_NOT_FOUND;
    json keys = ReadKeys();
    if (!keys.contains(key->name) || !keys[key->name].is_object()) return WIN_ERROR_FILE_NOT_FOUND;
    const json& values = keys[key->name];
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
    json keys = ReadKeys();
    if (!keys.contains(key->name) || !keys[key->name].is_object()) {
        keys[key->name] = json::object();
    }
    keys[key->name][valueName] = ToHex((const uint8_t*)data, size);
    return WriteKeys(keys) ? WIN_ERROR_SUCCESS : WIN_ERROR_FILE_NOT_FOUND;
}

void WinRegCloseKey(WinRegKey key) { delete key; }

}  // extern "C"
