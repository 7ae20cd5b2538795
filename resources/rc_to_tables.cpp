// rc_to_tables: reads a plug-in's resource script (.rc) and writes the C++ resource table of
// resources/resource_types.h that the Linux build links in place of the compiled resources.
// The script stays the one source of the strings and dialogs on both platforms, and a Linux
// build needs no resource compiler.
//
//   rc_to_tables SCRIPT.rc OUT.cpp -I INCLUDE_DIR...
//
// It reads the part of the resource language the plug-ins' scripts use: #include of the
// project's id headers (system headers are skipped) and their #defines, STRINGTABLE,
// DIALOG with CAPTION and FONT and the controls LTEXT, CTEXT, RTEXT, EDITTEXT, PUSHBUTTON and
// DEFPUSHBUTTON, and the FileDescription and FileVersion of a VERSIONINFO. Ids may be sums
// and differences of numbers and defined names. Anything else is an error that names the
// line, so a script the generator cannot read fails the build.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Token {
    enum Kind { Name, Number, String, Punct } kind;
    std::string text;  // name, decoded string, or the punctuation character
    long value = 0;    // number
};

struct Line {
    std::string where;  // "file:line"
    std::vector<Token> tokens;
};

struct Item {
    std::string kind;  // RES_ITEM_...
    long id, x, y, cx, cy;
    std::string text;
};

struct Dialog {
    long id, cx, cy;
    std::string title, font;
    long fontSize = 8;
    std::vector<Item> items;
};

struct Script {
    std::vector<std::pair<long, std::string>> strings;
    std::vector<Dialog> dialogs;
    std::string fileDescription, fileVersion;
};

// The constants of the system headers that the scripts use as ids.
std::map<std::string, long> gNames = {{"IDOK", 1}, {"IDCANCEL", 2}};
std::vector<std::string> gIncludeDirs;

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
    exit(1);
}

std::string Decode(const std::string& where, const std::string& text, size_t* pos) {
    std::string out;
    size_t i = *pos + 1;  // past the opening quote
    for (; i < text.size(); i++) {
        char c = text[i];
        if (c == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                out += '"';
                i++;
                continue;
            }
            *pos = i + 1;
            return out;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char e = text[++i];
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            default: Fail(where, std::string("unknown escape \\") + e);
        }
    }
    Fail(where, "string without its closing quote");
}

std::vector<Token> Tokenize(const std::string& where, const std::string& text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') break;
        if (c == '"') {
            tokens.push_back({Token::String, Decode(where, text, &i)});
        } else if (isdigit((unsigned char)c)) {
            size_t end = i;
            long value = strtol(text.c_str() + i, nullptr, 0);
            while (end < text.size() && isalnum((unsigned char)text[end])) end++;
            tokens.push_back({Token::Number, text.substr(i, end - i), value});
            i = end;
        } else if (isalpha((unsigned char)c) || c == '_') {
            size_t end = i;
            while (end < text.size() && (isalnum((unsigned char)text[end]) || text[end] == '_'))
                end++;
            tokens.push_back({Token::Name, text.substr(i, end - i)});
            i = end;
        } else {
            tokens.push_back({Token::Punct, std::string(1, c)});
            i++;
        }
    }
    return tokens;
}

bool ReadFileText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// Drops /* */ comments, keeping the line breaks so that line numbers stay right.
std::string WithoutBlockComments(const std::string& text) {
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '"') inString = !inString;
        if (!inString && text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) end = text.size();
            for (size_t j = i; j < end; j++)
                if (text[j] == '\n') out += '\n';
            i = end + 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

long Evaluate(const std::string& where, const std::vector<Token>& tokens, size_t* pos);

long Term(const std::string& where, const std::vector<Token>& tokens, size_t* pos) {
    if (*pos >= tokens.size()) Fail(where, "a value is missing");
    const Token& t = tokens[(*pos)++];
    if (t.kind == Token::Number) return t.value;
    if (t.kind == Token::Name) {
        auto found = gNames.find(t.text);
        if (found == gNames.end()) Fail(where, "unknown name " + t.text);
        return found->second;
    }
    if (t.kind == Token::Punct && t.text == "-") return -Term(where, tokens, pos);
    if (t.kind == Token::Punct && t.text == "(") {
        long value = Evaluate(where, tokens, pos);
        if (*pos >= tokens.size() || tokens[*pos].text != ")") Fail(where, "missing )");
        (*pos)++;
        return value;
    }
    Fail(where, "unexpected " + t.text);
}

// A sum or difference of terms.
long Evaluate(const std::string& where, const std::vector<Token>& tokens, size_t* pos) {
    long value = Term(where, tokens, pos);
    while (*pos < tokens.size() && tokens[*pos].kind == Token::Punct &&
           (tokens[*pos].text == "+" || tokens[*pos].text == "-")) {
        bool plus = tokens[(*pos)++].text == "+";
        long term = Term(where, tokens, pos);
        value = plus ? value + term : value - term;
    }
    return value;
}

void ReadLines(const std::string& path, std::vector<Line>* lines);

// A preprocessor line: #include of a project header, #define of a name, or a guard line.
void Directive(const std::string& where, const std::string& text, std::vector<Line>* lines) {
    std::istringstream in(text.substr(1));
    std::string word;
    in >> word;
    if (word == "include") {
        std::string rest;
        std::getline(in, rest);
        size_t open = rest.find('"');
        if (open == std::string::npos) return;  // a system header: its names are built in
        std::string name = rest.substr(open + 1, rest.find('"', open + 1) - open - 1);
        for (const std::string& dir : gIncludeDirs) {
            std::string candidate = dir + "/" + name, unused;
            if (ReadFileText(candidate, &unused)) return ReadLines(candidate, lines);
        }
        Fail(where, "cannot find " + name);
    }
    if (word == "define") {
        std::string name, rest;
        in >> name;
        std::getline(in, rest);
        std::vector<Token> tokens = Tokenize(where, rest);
        if (tokens.empty()) return;  // an include guard
        for (const Token& t : tokens)
            if (t.kind == Token::String) return;  // a text, not an id
        size_t pos = 0;
        long value = Evaluate(where, tokens, &pos);
        if (!gNames.count(name)) gNames[name] = value;
        return;
    }
    if (word == "ifndef" || word == "ifdef" || word == "endif" || word == "pragma") return;
    Fail(where, "unknown directive #" + word);
}

void ReadLines(const std::string& path, std::vector<Line>* lines) {
    std::string text;
    if (!ReadFileText(path, &text)) Fail(path, "cannot read");
    std::istringstream in(WithoutBlockComments(text));
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::string where = path + ":" + std::to_string(number);
        size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line[start] == '#') {
            Directive(where, line.substr(start), lines);
            continue;
        }
        std::vector<Token> tokens = Tokenize(where, line);
        if (!tokens.empty()) lines->push_back({where, tokens});
    }
}

// The comma-separated fields of a statement, from token `from` on.
std::vector<std::vector<Token>> Fields(const Line& line, size_t from) {
    std::vector<std::vector<Token>> fields(1);
    for (size_t i = from; i < line.tokens.size(); i++) {
        if (line.tokens[i].kind == Token::Punct && line.tokens[i].text == ",")
            fields.emplace_back();
        else
            fields.back().push_back(line.tokens[i]);
    }
    return fields;
}

long Number(const Line& line, const std::vector<Token>& field) {
    size_t pos = 0;
    long value = Evaluate(line.where, field, &pos);
    if (pos != field.size()) Fail(line.where, "unexpected " + field[pos].text);
    return value;
}

std::string Text(const Line& line, const std::vector<Token>& field) {
    if (field.size() != 1 || field[0].kind != Token::String) Fail(line.where, "a text is expected");
    return field[0].text;
}

bool Is(const Line& line, size_t index, const char* name) {
    return index < line.tokens.size() && line.tokens[index].kind == Token::Name &&
           line.tokens[index].text == name;
}

// The control statements, by the item kind they make and whether they start with a text.
struct ControlKind {
    const char* keyword;
    const char* kind;
    bool hasText;
};
const ControlKind kControls[] = {
    {"LTEXT", "RES_ITEM_STATIC", true},      {"CTEXT", "RES_ITEM_STATIC", true},
    {"RTEXT", "RES_ITEM_STATIC", true},      {"EDITTEXT", "RES_ITEM_EDIT", false},
    {"PUSHBUTTON", "RES_ITEM_BUTTON", true}, {"DEFPUSHBUTTON", "RES_ITEM_DEFBUTTON", true},
};

Item Control(const Line& line) {
    for (const ControlKind& control : kControls) {
        if (!Is(line, 0, control.keyword)) continue;
        std::vector<std::vector<Token>> f = Fields(line, 1);
        size_t first = control.hasText ? 1 : 0;
        if (f.size() < first + 5) Fail(line.where, "a control needs an id, x, y, width and height");
        return {control.kind,
                Number(line, f[first]),
                Number(line, f[first + 1]),
                Number(line, f[first + 2]),
                Number(line, f[first + 3]),
                Number(line, f[first + 4]),
                control.hasText ? Text(line, f[0]) : std::string()};
    }
    Fail(line.where, "unknown control " + line.tokens[0].text);
}

// Reads statements from lines[*i] on; each handler advances *i past what it read.
void StringTable(const std::vector<Line>& lines, size_t* i, Script* script) {
    if (++*i >= lines.size() || !Is(lines[*i], 0, "BEGIN"))
        Fail(lines[*i - 1].where, "BEGIN expected");
    for (++*i; *i < lines.size() && !Is(lines[*i], 0, "END"); ++*i) {
        const Line& line = lines[*i];
        std::vector<Token> id(line.tokens.begin(), line.tokens.end() - 1);
        if (line.tokens.back().kind != Token::String)
            Fail(line.where, "an id and a text are expected");
        size_t pos = 0;
        script->strings.push_back({Evaluate(line.where, id, &pos), line.tokens.back().text});
    }
    ++*i;
}

void DialogTemplate(const std::vector<Line>& lines, size_t* i, size_t sizeFrom, long id,
                    Script* script) {
    const Line& head = lines[*i];
    std::vector<std::vector<Token>> size = Fields(head, sizeFrom);
    if (size.size() != 4) Fail(head.where, "a dialog needs x, y, width and height");
    Dialog dialog;
    dialog.id = id;
    dialog.cx = Number(head, size[2]);
    dialog.cy = Number(head, size[3]);
    for (++*i; *i < lines.size() && !Is(lines[*i], 0, "BEGIN"); ++*i) {
        const Line& line = lines[*i];
        if (Is(line, 0, "CAPTION"))
            dialog.title = Text(line, Fields(line, 1)[0]);
        else if (Is(line, 0, "FONT")) {
            std::vector<std::vector<Token>> f = Fields(line, 1);
            if (f.size() < 2) Fail(line.where, "FONT needs a size and a face");
            dialog.fontSize = Number(line, f[0]);
            dialog.font = Text(line, f[1]);
        } else if (!Is(line, 0, "STYLE") && !Is(line, 0, "EXSTYLE")) {
            Fail(line.where, "unknown dialog statement " + line.tokens[0].text);
        }
    }
    for (++*i; *i < lines.size() && !Is(lines[*i], 0, "END"); ++*i)
        dialog.items.push_back(Control(lines[*i]));
    ++*i;
    script->dialogs.push_back(dialog);
}

// Only the two texts of the string file information are kept.
void VersionInfo(const std::vector<Line>& lines, size_t* i, Script* script) {
    int depth = 0;
    for (++*i; *i < lines.size(); ++*i) {
        const Line& line = lines[*i];
        if (Is(line, 0, "BEGIN")) depth++;
        if (Is(line, 0, "END") && --depth == 0) break;
        if (!Is(line, 0, "VALUE")) continue;
        std::vector<std::vector<Token>> f = Fields(line, 1);
        if (f.size() != 2 || f[1].size() != 1 || f[1][0].kind != Token::String) continue;
        std::string name = Text(line, f[0]);
        if (name == "FileDescription") script->fileDescription = f[1][0].text;
        if (name == "FileVersion") script->fileVersion = f[1][0].text;
    }
    ++*i;
}

Script Parse(const std::vector<Line>& lines) {
    Script script;
    for (size_t i = 0; i < lines.size();) {
        const Line& line = lines[i];
        if (Is(line, 0, "STRINGTABLE")) {
            StringTable(lines, &i, &script);
            continue;
        }
        // The id is everything before the statement's keyword.
        size_t keyword = 0;
        while (keyword < line.tokens.size() && !Is(line, keyword, "DIALOG") &&
               !Is(line, keyword, "VERSIONINFO"))
            keyword++;
        if (keyword == 0 || keyword >= line.tokens.size()) Fail(line.where, "unknown statement");
        std::vector<Token> id(line.tokens.begin(), line.tokens.begin() + (long)keyword);
        size_t pos = 0;
        long value = Evaluate(line.where, id, &pos);
        if (Is(line, keyword, "DIALOG")) {
            DialogTemplate(lines, &i, keyword + 1, value, &script);
        } else {
            VersionInfo(lines, &i, &script);
        }
    }
    return script;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            char octal[8];
            snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else
            out += (char)c;
    }
    return out + "\"";
}

std::string Generate(const std::string& source, const Script& script) {
    std::ostringstream out;
    out << "// Generated from " << source << " by rc_to_tables. Do not edit: change the script.\n"
        << "#include \"host/plugin_entry.h\"\n#include \"resources/resource_types.h\"\n\nnamespace "
           "{\n\n"
        << "const ResString kStrings[] = {\n";
    for (const auto& s : script.strings)
        out << "    {" << s.first << ", " << Quoted(s.second) << "},\n";
    out << "};\n\n";
    for (const Dialog& d : script.dialogs) {
        out << "const ResDialogItem kItems" << d.id << "[] = {\n";
        for (const Item& it : d.items)
            out << "    {" << it.id << ", " << it.kind << ", " << it.x << ", " << it.y << ", "
                << it.cx << ", " << it.cy << ", " << Quoted(it.text) << "},\n";
        out << "};\n\n";
    }
    out << "const ResDialog kDialogs[] = {\n";
    for (const Dialog& d : script.dialogs)
        out << "    {" << d.id << ", " << Quoted(d.title) << ", " << d.cx << ", " << d.cy << ", "
            << Quoted(d.font) << ", " << d.fontSize << ", kItems" << d.id << ", " << d.items.size()
            << "},\n";
    out << "};\n\n}  // namespace\n\n"
        << "extern \"C\" PLUGIN_EXPORT const ResourceTable PluginResources = {\n"
        << "    kStrings, " << script.strings.size() << ", kDialogs, " << script.dialogs.size()
        << ",\n"
        << "    " << Quoted(script.fileDescription) << ", " << Quoted(script.fileVersion)
        << ",\n};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc)
            gIncludeDirs.push_back(argv[++i]);
        else if (input.empty())
            input = arg;
        else if (output.empty())
            output = arg;
    }
    if (input.empty() || output.empty()) {
        fprintf(stderr, "usage: rc_to_tables SCRIPT.rc OUT.cpp -I INCLUDE_DIR...\n");
        return 2;
    }
    std::vector<Line> lines;
    ReadLines(input, &lines);
    Script script = Parse(lines);
    if (script.strings.empty()) Fail(input, "no string table");
    std::string name = input.substr(input.find_last_of("/\\") + 1);
    std::string text = Generate("resources/" + name, script);
    // Written only when it changed, so a touched script does not rebuild the plug-in.
    std::string old;
    if (ReadFileText(output, &old) && old == text) return 0;
    std::ofstream out(output, std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
