// Writes one JSON object on one line straight into a string, members in the order given,
// with a blank after each colon and comma. Saving a large document this way costs no JSON
// tree. Member names are the program's own identifiers and are written as they stand.
#pragma once
#include <cstdint>
#include <string>

namespace zhost {

// `text` as a JSON string literal; `text` is UTF-8.
inline void AppendJsonString(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
}

class JsonLine {
public:
    explicit JsonLine(std::string& out) : out_(out) { out_ += '{'; }
    // Starts a member; its value follows with one of the calls below or written by the caller.
    std::string& member(const char* name) {
        out_ += first_ ? "\"" : ", \"";
        first_ = false;
        out_ += name;
        out_ += "\": ";
        return out_;
    }
    void number(const char* name, int64_t value) { member(name) += std::to_string(value); }
    void text(const char* name, const std::string& utf8) { AppendJsonString(member(name), utf8); }
    void close() { out_ += '}'; }

private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace zhost
