// The operating system on Windows: libraries through LoadLibrary, the resources of a plug-in
// module read from its resource section (dialog templates with FindResource and LoadResource,
// the version resource with VerQueryValue), and the registry of a run as a key of its own
// that stands for HKEY_CURRENT_USER.
#include "platform/system.h"

#include <io.h>
#include <windows.h>

#include <cstring>

namespace zhost {

namespace {

// Reads a resource's bytes in order, refusing to run past its end.
class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    uint16_t word() {
        if (pos_ + 2 > size_) return fail();
        uint16_t value = (uint16_t)(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return value;
    }
    uint32_t dword() {
        uint32_t low = word();
        return low | ((uint32_t)word() << 16);
    }
    // A NUL-terminated UTF-16 text, as the code page's 8-bit text.
    std::string text() {
        std::wstring wide;
        for (uint16_t c = word(); ok_ && c != 0; c = word()) wide += (wchar_t)c;
        return Narrow(wide);
    }
    // A class, menu or title field: none, an ordinal (0xFFFF and a word) or a text.
    // Returns the ordinal, or 0 with `name` set.
    uint16_t nameOrOrdinal(std::string* name) {
        uint16_t first = word();
        if (first == 0) return 0;
        if (first == 0xFFFF) return word();
        pos_ -= 2;
        *name = text();
        return 0;
    }
    void alignToDword() { pos_ = (pos_ + 3) & ~(size_t)3; }
    void skip(size_t bytes) { pos_ = pos_ + bytes <= size_ ? pos_ + bytes : (fail(), size_); }

    static std::string Narrow(const std::wstring& wide) {
        if (wide.empty()) return std::string();
        int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                                    nullptr);
        std::string out((size_t)(n > 0 ? n : 0), '\0');
        if (n > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), &out[0], n, nullptr,
                                nullptr);
        return out;
    }

private:
    uint16_t fail() {
        ok_ = false;
        pos_ = size_;
        return 0;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The predefined window classes of dialog controls, by their ordinals.
const uint16_t kButtonClass = 0x0080, kEditClass = 0x0081;

ResItemKind KindOf(uint16_t windowClass, uint32_t style) {
    if (windowClass == kEditClass) return RES_ITEM_EDIT;
    if (windowClass != kButtonClass) return RES_ITEM_STATIC;
    return (style & 0x0F) == BS_DEFPUSHBUTTON ? RES_ITEM_DEFBUTTON : RES_ITEM_BUTTON;
}

bool ResourceBytes(ModuleHandle module, LPCSTR type, int id, const uint8_t** data, size_t* size) {
    HMODULE handle = (HMODULE)module;
    HRSRC found = handle ? FindResourceA(handle, MAKEINTRESOURCEA(id), type) : nullptr;
    HGLOBAL loaded = found ? LoadResource(handle, found) : nullptr;
    *data = loaded ? (const uint8_t*)LockResource(loaded) : nullptr;
    *size = found ? SizeofResource(handle, found) : 0;
    return *data != nullptr;
}

// A classic dialog template (DLGTEMPLATE followed by its items, each on a 4-byte boundary).
bool ParseDialog(TemplateReader& in, int16_t id, DialogTemplate* dialog) {
    uint32_t style = in.dword();
    in.dword();  // extended style
    uint16_t count = in.word();
    if (!in.ok() || (style & 0xFFFF0000u) == 0xFFFF0000u) return false;  // DLGTEMPLATEEX
    in.skip(4);                                                          // x, y
    *dialog = DialogTemplate();
    dialog->id = id;
    dialog->cx = (int16_t)in.word();
    dialog->cy = (int16_t)in.word();
    std::string unused;
    in.nameOrOrdinal(&unused);  // menu
    in.nameOrOrdinal(&unused);  // window class
    dialog->title = in.text();
    if (style & DS_SETFONT) {
        dialog->fontSize = (int16_t)in.word();
        dialog->font = in.text();
    }
    for (uint16_t i = 0; i < count && in.ok(); i++) {
        in.alignToDword();
        uint32_t itemStyle = in.dword();
        in.dword();  // extended style
        DialogTemplateItem item;
        item.x = (int16_t)in.word();
        item.y = (int16_t)in.word();
        item.cx = (int16_t)in.word();
        item.cy = (int16_t)in.word();
        item.id = (int16_t)in.word();
        std::string className;
        uint16_t windowClass = in.nameOrOrdinal(&className);
        item.kind = KindOf(windowClass, itemStyle);
        in.nameOrOrdinal(&item.text);
        in.skip(in.word());  // creation data
        dialog->items.push_back(item);
    }
    return in.ok();
}

std::string VersionText(std::vector<uint8_t>& block, const wchar_t* name) {
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", (void**)&translation,
                        &length) ||
        length < sizeof(Translation))
        return std::string();
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), path, (void**)&value, &length) || value == nullptr)
        return std::string();
    return TemplateReader::Narrow(std::wstring(value, wcsnlen(value, length)));
}

std::wstring ErrorText(DWORD code) {
    wchar_t text[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, 256, nullptr);
    std::wstring message(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return message;
}

// The registries of the stand-in's runs, each a key under the user's own registry.
const char kRegistriesKey[] = "Software\\zorve\\registries";

}  // namespace

void* OpenLibrary(const std::string& path, std::string* error) {
    HMODULE library = LoadLibraryA(path.c_str());
    if (library == nullptr) {
        DWORD code = GetLastError();
        *error = "error " + std::to_string(code) + " " + TemplateReader::Narrow(ErrorText(code));
    }
    return (void*)library;
}

void* LibrarySymbol(void* library, const char* name) {
    return (void*)GetProcAddress((HMODULE)library, name);
}

ModuleHandle LibraryModule(void* library) { return (ModuleHandle)library; }

bool LoadDialogTemplate(ModuleHandle module, int16_t id, DialogTemplate* dialog) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!ResourceBytes(module, MAKEINTRESOURCEA(5) /* RT_DIALOG */, id, &data, &size)) return false;
    TemplateReader in(data, size);
    return ParseDialog(in, id, dialog);
}

bool LoadVersionTexts(ModuleHandle module, VersionTexts* texts) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!ResourceBytes(module, MAKEINTRESOURCEA(16) /* RT_VERSION */, 1, &data, &size))
        return false;
    // VerQueryValue may write into the block: it works on a copy.
    std::vector<uint8_t> block(data, data + size);
    block.resize(size * 2 + 16);
    texts->fileDescription = VersionText(block, L"FileDescription");
    texts->fileVersion = VersionText(block, L"FileVersion");
    return !texts->fileDescription.empty();
}

std::string ProgramDirectory() {
    char buffer[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer) return std::string();
    std::string path(buffer, n);
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// HKEY_CURRENT_USER of this process becomes the key named after `name`, a file's path taken
// from the working folder as on Linux: the same file gives the same key in a later run,
// whichever folder it starts in. A key name cannot hold a backslash; a name too long for a key
// is cut to its end, which tells temporary folders apart.
void UseRegistry(const std::string& name) {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (name.empty()) return;
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    std::string keyName = n > 0 && n < sizeof full ? std::string(full, n) : name;
    for (char& c : keyName)
        if (c == '\\') c = '/';
    if (keyName.size() > 200) keyName = keyName.substr(keyName.size() - 200);
    HKEY key = nullptr;
    std::string path = std::string(kRegistriesKey) + "\\" + keyName;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    RegOverridePredefKey(HKEY_CURRENT_USER, key);
    RegCloseKey(key);
}

bool IsTerminal(FILE* stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace zhost
