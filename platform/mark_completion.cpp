/*
 * Restores marks read from part scores into a document: articulations, expressions, chord symbols
 * and repeat texts. Each mark becomes an Element again and is matched against the elements that
 * the exporter's mapping table, then a second table of definitions, would write; texts and chords
 * found in neither are taken by content. The document's definitions are scanned first, because new
 * numbers are chosen around them. Detail records are saved at once, while entry flags gather in
 * copies of the frames, stored at the end of the run. Definitions that named marks are appended to
 * the returned table, so it is built last.
 */
#include "platform/mark_completion.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/mapping_table_lines.h"
#include "platform/part_score_reader.h"

namespace zhost {

namespace {

// The table sections in the order an element is looked up in them, with the direction word
// the exporter puts for "%s" in each: UP for articulations and chords, DOWN for expressions.
enum class Kind { Articulation, SingleCharacter, Shape, Chord };
// The direction is filled in before a template is parsed, so UPDOWN="%s" is indexed as UP for an
// articulation and as DOWN for a shape.
struct KindRow {
    Kind kind;
    const char* direction;
    const char* name;  // as a report line names the table's section
};
// The row order is the order in which tableBeside appends its sections, and `name` is written
// there as the line that opens a section. Changing the wording therefore changes the written table
// as well as the messages.
constexpr KindRow kKinds[] = {
    {Kind::Articulation, "UP", "articulations"},
    {Kind::SingleCharacter, "DOWN", "single-char-expressions"},
    {Kind::Shape, "DOWN", "shape-expressions"},
    {Kind::Chord, "UP", "chords"},
};
const KindRow& RowOf(Kind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row;
    // Reached only for a value outside the enum, since each Kind has its row.
    return kKinds[0];
}
Kind KindOfSection(MappingSection section) {
    switch (section) {
        case MappingSection::SingleCharacters: return Kind::SingleCharacter;
        case MappingSection::Shapes: return Kind::Shape;
        case MappingSection::Chords: return Kind::Chord;
        default: return Kind::Articulation;
    }
}

// The repeat texts the package writes: a label by its TYPE, a jump by its text, with the
// number the text shows as the target.
struct RepeatRow {
    // Stored as the number of the repeat text record; the rows are tried in the order they stand,
    // not by this number.
    int number;
    const char* label;  // the label's TYPE; null for a jump
    const char* words;  // the jump's text; before the target where it shows one
    bool target;
};
// The first matching row wins, so "D.S. al Coda" is taken whole as number 4 before number 5 is
// tried with its prefix "D.S. al ". The blank that ends a prefix is part of the match.
constexpr RepeatRow kRepeats[] = {
    {8, "CODA", nullptr, false},         {9, "SEGNO", nullptr, false},
    {1, nullptr, "D.C. al Fine", false}, {2, nullptr, "D.C. al Coda", false},
    {3, nullptr, "D.S. al Fine", false}, {4, nullptr, "D.S. al Coda", false},
    {5, nullptr, "D.S. al ", true},      {6, nullptr, "To coda ", true},
    {7, nullptr, "Fine", false},         {10, nullptr, "Go To Measure ", true},
};

// The exclusive bound of the search in nextIncident, which so hands out incidents 0 to 32766.
const int kMaxIncidents = 0x7FFF;
const size_t kLongestChordName = 19;   // the exporter builds chord names of up to 19 characters
const char kChordRoots[] = "FGABCDE";  // the chord record's root, 0 to 6
const uint16_t kFirstTextDefinition = 600;  // beyond the table's numbers: a text is no sign

// An element as a comparable value: its name, its attributes in name order and its text.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;

    // The value compared; without the direction attribute when `withDirection` is false.
    std::string key(bool withDirection) const {
        std::vector<std::pair<std::string, std::string>> sorted;
        for (const auto& a : attributes)
            if (withDirection || a.first != "UPDOWN") sorted.push_back(a);
        // Sorting makes the attribute order irrelevant: a template and a part score may write the
        // same attributes in a different order and still give one key.
        std::sort(sorted.begin(), sorted.end());
        std::string k = name;
        // The control characters keep the fields apart, so that a name, a value and the text
        // cannot run together into the key of another element.
        for (const auto& a : sorted) k += '\x01' + a.first + '\x02' + a.second;
        return k + '\x03' + text;
    }
    // A missing attribute and an empty one both give an empty string; the callers treat them
    // alike.
    std::string attribute(const char* which) const {
        for (const auto& a : attributes)
            if (a.first == which) return a.second;
        return std::string();
    }
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// XML text with its character references and the five named entities resolved; a
// character beyond one byte becomes "?", as the host's 8-bit text has no place for it.
std::string Unescaped(const std::string& text) {
    // The names carry their ";" so that a match covers the whole entity and its length is also the
    // distance to skip.
    static const std::pair<const char*, char> kNamed[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        bool done = false;
        for (const auto& named : kNamed) {
            size_t length = strlen(named.first);
            if (text.compare(i + 1, length, named.first) == 0) {
                out += named.second;
                // From "&" this lands on the ";", and the loop steps past it. The character
                // written is not looked at again, so "&amp;lt;" gives "&lt;" and not "<".
                i += length;
                done = true;
                break;
            }
        }
        if (done) continue;
        size_t end = text.find(';', i);
        // The ";" must follow within 10 characters of the "&"; otherwise the "&" is copied as it
        // stands and the rest is read as plain text.
        if (text.compare(i + 1, 1, "#") == 0 && end != std::string::npos && end - i <= 10) {
            bool hex = text.compare(i + 2, 1, "x") == 0;
            // The conversion stops at the ";" by itself, whatever follows in the substring.
            // "&#65;" and "&#x41;" both give 65, the letter A.
            unsigned long value =
                strtoul(text.substr(i + (hex ? 3 : 2), end).c_str(), nullptr, hex ? 16 : 10);
            // "&#233;" gives the byte 233, while "&#8217;" and "&#0;" give "?".
            out += value > 0 && value < 0x100 ? (char)value : '?';
            i = end;
            continue;
        }
        out += '&';
    }
    return out;
}

// A template as the element it writes, "%s" filled with `direction` and "%%" written as "%":
// one element, empty or with text only. False for anything else (several elements, a
// comment, text around the element).
bool ParseTemplate(const std::string& line, const char* direction, Element* out) {
    // The placeholders are filled before any parsing, so the parser sees the text as the exporter
    // would write it. A "%" before any other character, or at the end, stays a plain "%".
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == 's') {
            text += direction;
            ++i;
        } else if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') {
            text += '%';
            ++i;
        } else {
            text += line[i];
        }
    }
    size_t at = 0, end = text.size();
    while (at < end && IsBlank(text[at])) ++at;
    while (end > at && IsBlank(text[end - 1])) --end;
    if (at >= end || text[at] != '<') return false;
    ++at;
    size_t name = at;
    while (at < end && IsNameCharacter(text[at])) ++at;
    if (at == name) return false;
    // The element is filled while the parse goes on, so after a false return it may hold a name
    // and some attributes and must be dropped. ReverseTable::add takes a fresh one for each line.
    out->name = text.substr(name, at - name);
    while (true) {
        while (at < end && IsBlank(text[at])) ++at;
        if (at >= end) return false;
        // An empty element has to end the line: anything after "/>" makes the template more than
        // one element.
        if (text.compare(at, 2, "/>") == 0) return at + 2 == end;
        if (text[at] == '>') break;
        size_t attribute = at;
        while (at < end && IsNameCharacter(text[at])) ++at;
        if (at == attribute) return false;
        std::string key = text.substr(attribute, at - attribute);
        while (at < end && IsBlank(text[at])) ++at;
        if (at >= end || text[at] != '=') return false;
        ++at;
        while (at < end && IsBlank(text[at])) ++at;
        if (at >= end || (text[at] != '"' && text[at] != '\'')) return false;
        char quote = text[at++];
        // The value ends at the same quote that opened it, so the other kind of quote may stand
        // inside.
        size_t close = text.find(quote, at);
        if (close == std::string::npos || close >= end) return false;
        out->attributes.emplace_back(key, Unescaped(text.substr(at, close - at)));
        at = close + 1;
    }
    std::string closing = "</" + out->name + ">";
    // `at` is on the ">" of the opening tag, so at least that character and the closing tag must
    // be left. For "<a>x</a>", `end - at` is 6 and the closing tag has 4, which passes; a lone
    // "<a>" leaves 1 and fails. Testing the length first also keeps the subtraction in the
    // comparison from wrapping below zero.
    if (end - at < closing.size() + 1 ||
        text.compare(end - closing.size(), closing.size(), closing))
        return false;
    // In "<a>x</a>" this takes 8 - 4 - 2 - 1 = 1 character from position 3, the "x".
    std::string inner = text.substr(at + 1, end - closing.size() - at - 1);
    // Any "<" left inside means a child element, a comment or the like, which a single name,
    // attribute list and text cannot express.
    if (inner.find('<') != std::string::npos) return false;
    out->text = Unescaped(inner);
    return true;
}

// What a table line stands for.
struct Line {
    Kind kind = Kind::Articulation;
    // For chords this is the running number in the table, used to order lines; the chord itself
    // goes by its name.
    int number = 0;
    std::string chordName;  // chords: the name the line is looked up by
    // Kept with "%s" and the escapes unresolved and without leading blanks, so that it can be
    // written into a table again as it is.
    std::string templateText;
    char glyph = 0;  // single characters: the character of the music font
};

// A mapping table turned round: from each template to the lines that write it.
class ReverseTable {
public:
    // All lines are added here and none later. That matters because the lookups return pointers to
    // the stored lines, which a later insertion or removal could invalidate.
    ReverseTable(const std::string& text, const std::vector<std::pair<std::string, char>>& glyphs)
        : glyphs_(glyphs) {
        ForEachMappingEntry(text, [&](MappingSection section, int number, const std::string& t) {
            add(KindOfSection(section), number, std::string(), t);
        });
        ForEachChordEntry(text, [&](int number, const std::string& name, const std::string& t) {
            add(Kind::Chord, number, name, t);
        });
    }
    bool empty() const { return exact_.empty(); }
    // 0 when the table has no line of this kind and number (chords: this name), 1 when its
    // line writes the same element but for the direction, -1 when it writes another.
    int holds(const Line& line, const std::string& looseKey) const {
        // Chords are found by name because their number only counts the lines before them and
        // would differ between two tables; the other kinds are found by number.
        auto found = numbered_.find(std::make_pair(
            line.kind, line.kind == Kind::Chord ? line.chordName : std::to_string(line.number)));
        if (found == numbered_.end()) return 0;
        return found->second == looseKey ? 1 : -1;
    }

    // The line an element is, with its direction as the exporter writes it; null when none.
    // Where several lines write it, the first of the first section and its lowest number.
    const Line* exact(const Element& element, std::vector<const Line*>* others) const {
        return pick(exact_, element.key(true), others);
    }
    // The line an element is without regard to its direction.
    const Line* loose(const Element& element, std::vector<const Line*>* others) const {
        return pick(loose_, element.key(false), others);
    }

private:
    using Index = std::map<std::string, std::vector<Line>>;

    // Indexes one line under the element it writes. Blank templates and those ParseTemplate
    // refuses are left out, so no mark can match them and `holds` does not know them.
    void add(Kind kind, int number, const std::string& chordName, const std::string& t) {
        size_t start = 0;
        while (start < t.size() && IsBlank(t[start])) ++start;
        if (start == t.size()) return;
        Element element;
        if (!ParseTemplate(t.substr(start), RowOf(kind).direction, &element)) return;
        Line line{kind, number, chordName, t.substr(start), 0};
        if (kind == Kind::SingleCharacter) line.glyph = glyphOf(element);
        // A later line of the same number replaces the earlier one, as in the exporter.
        for (Index* index : {&exact_, &loose_})
            for (auto& [key, lines] : *index)
                if (kind != Kind::Chord)
                    lines.erase(std::remove_if(lines.begin(), lines.end(),
                                               [&](const Line& l) {
                                                   return l.kind == kind && l.number == number;
                                               }),
                                lines.end());
        // The same line goes into both indexes: one key includes the direction and the other
        // leaves it out, so a mark pointing the other way can still be found.
        exact_[element.key(true)].push_back(line);
        loose_[element.key(false)].push_back(line);
        // The key without direction is kept here, because `holds` compares two tables' meanings of
        // a number and a different direction is not a different mark.
        numbered_[std::make_pair(kind, kind == Kind::Chord ? chordName : std::to_string(number))] =
            element.key(false);
    }

    // The DYNAMIC attribute is tried against the glyph words before the element's text.
    char glyphOf(const Element& element) const {
        for (const std::string& name : {element.attribute("DYNAMIC"), element.text})
            for (const auto& [word, glyph] : glyphs_)
                if (!name.empty() && name == word) return glyph;
        // With no glyph word, a text of one character stands for itself. Anything else gives 0,
        // which expressionDefinition later writes as "?".
        return element.text.size() == 1 ? element.text[0] : 0;
    }

    static const Line* pick(const Index& index, const std::string& key,
                            std::vector<const Line*>* others) {
        auto found = index.find(key);
        // A key can remain with no lines under it, when its only line was replaced by a later one
        // of the same number that writes something else.
        if (found == index.end() || found->second.empty()) return nullptr;
        const Line* best = nullptr;
        // The enum order of Kind decides between sections: an articulation numbered 40 is
        // preferred to a shape numbered 3 that writes the same element.
        for (const Line& line : found->second)
            if (best == nullptr || line.kind < best->kind ||
                (line.kind == best->kind && line.number < best->number))
                best = &line;
        // Only lines of the chosen section are named as alternatives; matches in later sections
        // are passed over without a word.
        for (const Line& line : found->second)
            if (&line != best && line.kind == best->kind) others->push_back(&line);
        return best;
    }

    std::vector<std::pair<std::string, char>> glyphs_;
    // These hold whole copies of each line, and the pointers in a Meaning lead into them, so a
    // Meaning must not outlive its table.
    Index exact_, loose_;
    std::map<std::pair<Kind, std::string>, std::string> numbered_;  // -> the line's loose key
};

// What one mark element is restored as.
struct Meaning {
    enum What { kNone, kLine, kText, kChord } what = kNone;
    // Set when a table line was matched. It stays null for a text or a chord taken by content, so
    // it may be read only after `what` or the pointer itself is checked.
    const Line* line = nullptr;
    std::string text;  // a text expression's text, or a chord's name
};

// How a mark not restored is counted: by what it is to the musician.
std::string LostKindOf(const MarkRead& mark) {
    static const std::pair<const char*, const char*> kKindNames[] = {
        {"dynamictext", "dynamic"},        {"text", "text expression"},
        {"annotation", "text expression"}, {"fretboard", "chord symbol"},
        {"label", "segno or coda"},        {"jump", "jump"},
        {"breath", "breath mark"},
    };
    for (const auto& [element, kind] : kKindNames)
        if (mark.element == element) return std::string(kind) + " not restored";
    // Whatever is not in the list counts as an articulation, and the element's name is kept in the
    // wording so that different ones are counted apart.
    return "articulation (" + mark.element + ") not restored";
}

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Carries one run over one document. It keeps references to the document, the part scores and the
// report function, so all three must outlive it.
class MarkCompletion {
public:
    MarkCompletion(Document& document, PartScores& scores, const std::string& table,
                   const MarkDefinitions& definitions, const CompletionReport& report)
        : document_(document),
          scores_(scores),
          table_(table, definitions.glyphs),
          definitions_(definitions.table, definitions.glyphs),
          report_(report) {}

    void run() {
        // Slots are matched to part-score staves by position, so with different counts nothing is
        // restored and no frame is touched.
        if ((int)document_.slots().size() != scores_.staves) return;  // said by the completion
        // Has to come before the first mark: the reuse of texts and shapes and the choice of free
        // numbers rest on what it collects.
        scanDefinitions();
        for (const PartDocument& part : scores_.documents)
            for (const PartScore& score : part.scores) {
                file_ = FileName(part.path);
                restoreScore(score);
            }
        // Frames are stored once, after all part scores, so that each entry carries the flags of
        // all its marks. Those in badFrames_ have only an empty placeholder copy, and storing it
        // would wipe the entries.
        for (auto& [key, entries] : frames_)
            if (!badFrames_.count(key))
                document_.storeFrame(document_.staffOfSlot(std::get<0>(key)), std::get<1>(key),
                                     std::get<2>(key), entries);
    }

    MarkCounts counts;

private:
    void problem(const std::string& line) {
        counts.problems++;
        report_(line);
    }
    // A mark not restored: reported, and counted by its kind and measure.
    void problem(const MarkRead& mark, const std::string& line) {
        problem(line);
        // A measure that is not a positive number is counted under 0.
        counts.lost.emplace_back(LostKindOf(mark), mark.measure > 0 ? mark.measure : 0);
    }

    // The definitions the document holds already: texts to use again, and the first free
    // numbers for new texts, shapes and chord suffixes.
    void scanDefinitions() {
        document_.forEachRecord([&](const RecordKey& key, const Bytes& bytes) {
            // Text and shape definitions share one set of used numbers, so a new definition of
            // either kind avoids the numbers of both.
            if (key.tag == TAG_TEXT_EXPRESSION_DEF || key.tag == TAG_SHAPE_EXPRESSION_DEF)
                usedDefinitions_.insert(key.words[0]);
            if (key.tag == TAG_TEXT_EXPRESSION_DEF && bytes.size() > TEXT_EXPRESSION_DEF_OFF_TEXT) {
                const char* text = (const char*)bytes.data() + TEXT_EXPRESSION_DEF_OFF_TEXT;
                // The length is bounded by the record, so a text without a final zero byte is
                // still read within it. `emplace` keeps the first definition met when two hold the
                // same text.
                texts_.emplace(
                    std::string(text, strnlen(text, bytes.size() - TEXT_EXPRESSION_DEF_OFF_TEXT)),
                    key.words[0]);
            }
            if (key.tag == TAG_SHAPE_EXPRESSION_DEF &&
                bytes.size() >= SHAPE_EXPRESSION_DEF_RECORD_SIZE)
                shapes_.emplace(LeGetU16(bytes.data(), SHAPE_EXPRESSION_DEF_OFF_SHAPE),
                                key.words[0]);
            // New suffixes start above the highest number in the document, so gaps below it are
            // not filled: with suffixes 1 and 7 present the next one is 8.
            if (key.tag == TAG_CHORD_SUFFIX)
                nextSuffix_ = std::max<int>(nextSuffix_, key.words[0] + 1);
        });
    }

    std::string where(const MarkRead& mark) const {
        std::string at = file_ + ", measure " + std::to_string(mark.measureId);
        if (mark.figure >= 0)
            at += ", layer " + std::to_string(scores_.figures[mark.figure].layer) + ", figure " +
                  std::to_string(scores_.figures[mark.figure].figureId);
        return at + ": " + mark.element;
    }

    // The element of a mark as the reader kept it.
    static Element ElementOf(const MarkRead& mark) {
        return Element{mark.element, mark.attributes, mark.text};
    }

    // What a mark stands for: a line of the exporter's table, else one of the definitions,
    // else a text by its content, a chord by its name; None after a report.
    Meaning meaningOf(const MarkRead& mark) {
        Element element = ElementOf(mark);
        std::vector<const Line*> others;
        // The exact match in the exporter's own table comes first, since a number found there is
        // written back by the exporter as this same element.
        const Line* line = table_.exact(element, &others);
        if (line == nullptr) {
            others.clear();
            line = definitions_.exact(element, &others);
            // The direction is ignored only as a last resort, so a definition that matches fully
            // wins over one that points the other way.
            if (line == nullptr) line = definitions_.loose(element, &others);
            // The table the package was written with keeps its own meaning of a number.
            int held = line == nullptr ? 0 : table_.holds(*line, element.key(false));
            if (held < 0) {
                problem(mark, where(mark) +
                                  ": names no line of the mapping table, and its number " +
                                  std::to_string(line->number) + " in " + RowOf(line->kind).name +
                                  " is another mark there; not restored");
                return Meaning();
            }
            // A result of 1 means that the table has this line but for its direction, so nothing
            // needs adding; only a number or chord name it lacks is carried over.
            if (held == 0 && line != nullptr) useDefinition(*line);
        }
        if (line != nullptr) {
            // The set limits this notice to once per template. It goes straight to the report
            // function and is not counted as a problem, as the mark is restored.
            if (!others.empty() && sharedSaid_.insert(line->templateText).second) {
                std::string numbers;
                for (const Line* other : others)
                    numbers += ", " + (other->kind == Kind::Chord ? other->chordName
                                                                  : std::to_string(other->number));
                report_(
                    "the template " + line->templateText + " stands for " +
                    (line->kind == Kind::Chord ? line->chordName : std::to_string(line->number)) +
                    numbers + " in " + RowOf(line->kind).name + "; " +
                    (line->kind == Kind::Chord ? line->chordName : std::to_string(line->number)) +
                    " is restored");
            }
            Meaning meaning;
            meaning.what = line->kind == Kind::Chord ? Meaning::kChord : Meaning::kLine;
            meaning.line = line;
            meaning.text = line->chordName;
            return meaning;
        }
        // Only reached when no table line matched: the text itself then becomes the content of a
        // definition.
        if ((mark.element == "text" || mark.element == "annotation") && !mark.text.empty()) {
            Meaning meaning;
            meaning.what = Meaning::kText;
            meaning.text = mark.text;
            return meaning;
        }
        if (mark.element == "fretboard" && !element.attribute("NAME").empty()) {
            Meaning meaning;
            meaning.what = Meaning::kChord;
            meaning.text = element.attribute("NAME");
            // Number 0 is only a filler, since chords are looked up and written by name.
            // TemplateText escapes the name so that parsing the line again gives the same name
            // back.
            Line chord{Kind::Chord, 0, meaning.text,
                       "<fretboard NAME=\"" + TemplateText(meaning.text) + "\" UPDOWN=\"%s\"/>", 0};
            // In a table line the chord name ends at the first blank, so a name with a blank or
            // tab cannot be added there. The chord still goes on to restoreChord.
            if (table_.holds(chord, element.key(false)) == 0 &&
                meaning.text.find_first_of(" \t") == std::string::npos)
                useDefinition(chord);
            return meaning;
        }
        problem(mark, where(mark) + ": names no line of the mapping table; not restored");
        return Meaning();
    }

    // A definition that names a mark goes into the table written beside the document.
    void useDefinition(const Line& line) {
        counts.definitionsUsed = true;
        std::string& lines = usedLines_[line.kind];
        std::string text =
            (line.kind == Kind::Chord ? line.chordName : std::to_string(line.number)) + " " +
            line.templateText + "\n";
        // Many marks can share one definition; the set lets each line into its section once, in
        // the order of first use.
        if (usedSet_.insert(std::make_pair(line.kind, text)).second) lines += text;
    }

public:
    // The exporter's table with a section of each kind of definitions that named marks.
    std::string tableBeside(const std::string& table) const {
        std::string text = table;
        // Without the line break the first section name would be joined to the last line of the
        // table.
        if (!text.empty() && text.back() != '\n') text += "\n";
        for (const KindRow& row : kKinds) {
            auto lines = usedLines_.find(row.kind);
            if (lines == usedLines_.end()) continue;
            // The name opens the section again, so the numbers below are read as belonging to it
            // whatever section the table ended in. With no definitions used the table comes back
            // with no section added.
            text += std::string(row.name) + "\n" + lines->second;
        }
        return text;
    }

private:
    void restoreScore(const PartScore& score) {
        // These marks were not kept by the reader, so there is no element or measure to list: they
        // count as one problem and not among the lost kinds.
        if (score.marksLeftOut > 0)
            problem(file_ + ": " + std::to_string(score.marksLeftOut) +
                    " marks beyond the 64 of one figure or one measure; not restored");
        // Grouped by measure and not restored at once, because a measure's marks are taken from
        // one part score as a whole or not at all. Within a group they keep the order in which
        // they were read, which becomes the order of their incidents.
        std::map<int, std::vector<const MarkRead*>> anchorages, repeats;
        for (const MarkRead& mark : score.marks) {
            if (mark.element == "drum") continue;  // it carries nothing to restore
            bool repeat = mark.element == "label" || mark.element == "jump";
            if (repeat && !mark.inFigure && !mark.anchorage) {
                repeats[mark.measure].push_back(&mark);
            } else if (mark.anchorage && !mark.inFigure) {
                anchorages[mark.measure].push_back(&mark);
            } else if (mark.figure >= 0 && !repeat) {
                restoreOnFigure(mark);
            } else {
                problem(mark, where(mark) +
                                  (mark.inFigure ? ": its figure was not built"
                                                 : ": stands in no figure and no anchorage") +
                                  "; not restored");
            }
        }
        // Every staff's part score carries the measure's expressions and repeat texts: the
        // first one that has them gives them.
        for (auto& [measure, marks] : anchorages)
            if (measureOk(*marks.front()) && anchoragesDone_.insert(measure).second)
                for (const MarkRead* mark : marks) restoreOnMeasure(*mark);
        // The range is tested before the insertion, so a measure number outside the document is
        // never recorded as done. Labels and jumps have a set of their own, so a part score that
        // brought only expressions does not block another's repeat texts.
        for (auto& [measure, marks] : repeats)
            if (measureOk(*marks.front()) && repeatsDone_.insert(measure).second)
                for (const MarkRead* mark : marks) restoreRepeat(*mark);
    }

    // Measures count from 1. One mark is tested for its whole group, since the group shares the
    // measure number.
    bool measureOk(const MarkRead& mark) {
        if (mark.measure >= 1 && mark.measure <= document_.measureCount()) return true;
        problem(mark, where(mark) + ": its measure is not in the document; not restored");
        return false;
    }

    // --- figures ---------------------------------------------------------------------------

    // The working copy of the entry a figure built; null after a report when the frame is
    // not as the part score built it.
    uint8_t* entryOf(const MarkRead& mark) {
        const BuiltFigure& figure = scores_.figures[mark.figure];
        auto copy = frames_.find(figure.frame);
        if (copy == frames_.end()) {
            const Bytes* stored =
                document_.frame(document_.staffOfSlot(std::get<0>(figure.frame)),
                                std::get<1>(figure.frame), std::get<2>(figure.frame));
            // The entry indexes were counted while the part score was built, so they hold only if
            // the stored frame has the same number of entries. If 4 were built and 5 are stored,
            // an index could lead to the wrong note.
            bool same = stored != nullptr && (int)(stored->size() / ENTRY_RECORD_SIZE) ==
                                                 scores_.entriesPerFrame[figure.frame];
            if (!same) badFrames_.insert(figure.frame);
            // The copy is made once and then shared by all marks in the frame, so each mark adds
            // its flag to those set before. A bad frame gets an empty one, so that the later marks
            // are refused as well.
            copy = frames_.emplace(figure.frame, same ? *stored : Bytes()).first;
        }
        size_t at = (size_t)figure.entryIndex * ENTRY_RECORD_SIZE;
        if (badFrames_.count(figure.frame) || at + ENTRY_RECORD_SIZE > copy->second.size()) {
            problem(mark, where(mark) +
                              ": its figure was not built as the part score has it; not "
                              "restored");
            return nullptr;
        }
        // Points into the working copy, not into the document: what is written through it reaches
        // the document only when `run` stores the frame.
        return copy->second.data() + at;
    }

    // The next incident of a record kind keyed by entry (or measure) `words`.
    int nextIncident(uint32_t tag, uint16_t w0, uint16_t w1, bool entryKeyed) {
        // Takes the lowest incident with no record yet, so records the document already has are
        // kept and new ones fill the first gap; -1 when the range is used up.
        for (int incident = 0; incident < kMaxIncidents; ++incident) {
            // An entry number fills two words and pushes the incident to the third, while a
            // measure fills one and has the incident in the second. The keys built by the callers
            // must have the same layout, or the search would look at other records.
            uint16_t words[4] = {w0, entryKeyed ? w1 : (uint16_t)incident,
                                 entryKeyed ? (uint16_t)incident : (uint16_t)0, 0};
            if (document_.find(MakeKey(tag, words)) == nullptr) return incident;
        }
        return -1;
    }

    void saveEntryRecord(uint32_t tag, uint32_t entry, const uint8_t* data, size_t size) {
        // The 32-bit entry number is split with its low half first: entry 70000 becomes the words
        // 4464 and 1.
        int incident = nextIncident(tag, (uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), true);
        if (incident < 0) return;
        uint16_t words[4] = {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16),
                             (uint16_t)incident, 0};
        document_.save(MakeKey(tag, words), data, size);
    }

    void restoreOnFigure(const MarkRead& mark) {
        Meaning meaning = meaningOf(mark);
        if (meaning.what == Meaning::kNone) return;
        uint8_t* entry = entryOf(mark);
        if (entry == nullptr) return;
        uint32_t number = EntryNumber(entry);
        if (meaning.what == Meaning::kChord) {
            if (restoreChord(mark, meaning.text, number)) {
                // The record alone is not enough: the flag in the entry marks that it has such
                // records. It is set only after the chord was accepted, so a refused name leaves
                // the entry as it was.
                SetEntryFlags(entry, EntryFlags(entry) | ENTRY_FLAG_CHORD_SYMBOLS);
                counts.chords++;
            }
            return;
        }
        if (meaning.what == Meaning::kLine && meaning.line->kind == Kind::Articulation) {
            uint8_t record[ARTICULATION_RECORD_SIZE] = {0};
            LeSetU16(record, ARTICULATION_OFF_DEFINITION, (uint16_t)meaning.line->number);
            saveEntryRecord(TAG_ARTICULATION, number, record, sizeof record);
            SetEntryFlags(entry, EntryFlags(entry) | ENTRY_FLAG_ARTICULATIONS);
            counts.articulations++;
            return;
        }
        bool shape = false;
        int definition = expressionDefinition(mark, meaning, &shape);
        if (definition < 0) return;
        uint8_t record[ENTRY_EXPRESSION_RECORD_SIZE] = {0};
        LeSetU16(record, ENTRY_EXPRESSION_OFF_DEFINITION, (uint16_t)definition);
        // An entry expression flags a text, whereas a measure expression flags a shape, so the
        // tests here and in restoreOnMeasure run in opposite directions.
        LeSetU16(record, ENTRY_EXPRESSION_OFF_FLAGS, shape ? 0 : ENTRY_EXPRESSION_FLAG_TEXT);
        saveEntryRecord(TAG_ENTRY_EXPRESSION, number, record, sizeof record);
        SetEntryMarks(entry, (uint16_t)(EntryMarks(entry) | ENTRY_MARK_EXPRESSIONS));
        int& count = shape                            ? counts.shapes
                     : meaning.what == Meaning::kText ? counts.texts
                                                      : counts.singleCharacters;
        count++;
    }

    // The chord record of a name: its root letter and the suffix after it, one element of
    // the suffix per character (a suffix already made for the same text is used again).
    bool restoreChord(const MarkRead& mark, const std::string& name, uint32_t entry) {
        // The position in kChordRoots is the stored root: F gives 0 and C gives 4. A search for
        // the zero character would find the string's own end, which is why the first character is
        // tested against it below.
        const char* root = name.empty() ? nullptr : strchr(kChordRoots, name[0]);
        bool printable =
            std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c >= 0x20; });
        if (root == nullptr || name[0] == '\0' || name.size() > kLongestChordName || !printable) {
            problem(
                mark,
                where(mark) + ": the chord name \"" + name +
                    "\" is not a root letter A to G and a suffix the host can spell; not restored");
            return false;
        }
        std::string suffix = name.substr(1);
        // Suffix 0 means a chord with no suffix, so real suffixes are numbered from 1.
        uint16_t suffixNumber = 0;
        if (!suffix.empty()) {
            auto known = suffixes_.find(suffix);
            if (known != suffixes_.end()) {
                suffixNumber = known->second;
            } else {
                // The counter is wider than the 16-bit number in the record, so it can pass 65535
                // and be caught here instead of wrapping round to a number in use.
                if (nextSuffix_ > 0xFFFF) {
                    problem(mark, where(mark) +
                                      ": the host has no chord suffix number left; not restored");
                    return false;
                }
                suffixNumber = (uint16_t)nextSuffix_++;
                suffixes_[suffix] = suffixNumber;
                // "Cm7" has the suffix "m7" and gives two records under one suffix number: index 0
                // with symbol 109 and index 1 with symbol 55.
                for (size_t i = 0; i < suffix.size(); ++i) {
                    uint8_t element[CHORD_SUFFIX_RECORD_SIZE] = {0};
                    // The unsigned cast comes first so that a character above 127 keeps its code:
                    // byte 233 is stored as 233 and not as -23.
                    LeSetS16(element, CHORD_SUFFIX_OFF_SYMBOL, (int16_t)(uint8_t)suffix[i]);
                    uint16_t words[4] = {suffixNumber, (uint16_t)i, 0, 0};
                    document_.save(MakeKey(TAG_CHORD_SUFFIX, words), element, sizeof element);
                }
            }
        }
        uint8_t record[CHORD_SYMBOL_RECORD_SIZE] = {0};
        LeSetU16(record, CHORD_SYMBOL_OFF_REG, (uint16_t)(root - kChordRoots));
        LeSetU16(record, CHORD_SYMBOL_OFF_SUFFIX, suffixNumber);
        saveEntryRecord(TAG_CHORD_SYMBOL, entry, record, sizeof record);
        return true;
    }

    // --- expression definitions ------------------------------------------------------------

    int freeDefinition() {
        // Searches upward from 600, passing over numbers that texts or shapes hold. The number is
        // reserved at once, so the next call moves on even though the counter still stands on it.
        while (nextDefinition_ <= 0xFFFF && usedDefinitions_.count((uint16_t)nextDefinition_))
            ++nextDefinition_;
        if (nextDefinition_ > 0xFFFF) return -1;
        usedDefinitions_.insert((uint16_t)nextDefinition_);
        return nextDefinition_;
    }

    void saveText(int number, const std::string& text) {
        // The zero fill leaves the fields before the text at 0 and supplies the closing zero byte:
        // "dolce" takes 6 bytes after the text offset.
        Bytes record(TEXT_EXPRESSION_DEF_OFF_TEXT + text.size() + 1, 0);
        memcpy(record.data() + TEXT_EXPRESSION_DEF_OFF_TEXT, text.data(), text.size());
        uint16_t words[4] = {(uint16_t)number, 0, 0, 0};
        document_.save(MakeKey(TAG_TEXT_EXPRESSION_DEF, words), record.data(), record.size());
        usedDefinitions_.insert((uint16_t)number);
        texts_.emplace(text, (uint16_t)number);
    }

    // The expression definition a mark names: a single character keeps its table number, so
    // that the exporter finds its line again; a shape gets a definition holding its shape
    // number; a text gets one holding its text. -1 after a report.
    int expressionDefinition(const MarkRead& mark, const Meaning& meaning, bool* shape) {
        // A longer text reuses any definition that holds it. A single "f" held by definition 5 is
        // not taken, because 5 lies in the table's range and would be exported as the sign with
        // that number.
        if (meaning.what == Meaning::kText) {
            auto known = texts_.find(meaning.text);
            // A text of one character is a sign wherever the table numbers it.
            if (known != texts_.end() &&
                (meaning.text.size() > 1 || known->second >= kFirstTextDefinition))
                return known->second;
            int number = freeDefinition();
            if (number >= 0) saveText(number, meaning.text);
            if (number < 0) problem(mark, where(mark) + ": the host has no definition number left");
            return number;
        }
        if (meaning.line->kind == Kind::Shape) {
            *shape = true;
            auto known = shapes_.find((uint16_t)meaning.line->number);
            if (known != shapes_.end()) return known->second;
            int number = freeDefinition();
            if (number < 0) {
                problem(mark, where(mark) + ": the host has no definition number left");
                return -1;
            }
            // The definition number is a free one from 600 up, and the shape's table number is
            // kept inside the record. scanDefinitions reads it from the same offset when it looks
            // for shapes to use again.
            uint8_t record[SHAPE_EXPRESSION_DEF_RECORD_SIZE] = {0};
            LeSetU16(record, SHAPE_EXPRESSION_DEF_OFF_SHAPE, (uint16_t)meaning.line->number);
            uint16_t words[4] = {(uint16_t)number, 0, 0, 0};
            document_.save(MakeKey(TAG_SHAPE_EXPRESSION_DEF, words), record, sizeof record);
            shapes_.emplace((uint16_t)meaning.line->number, (uint16_t)number);
            return number;
        }
        // A single character: definition `number` holds one character.
        int number = meaning.line->number;
        uint16_t words[4] = {(uint16_t)number, 0, 0, 0};
        const Bytes* held = document_.find(MakeKey(TAG_TEXT_EXPRESSION_DEF, words));
        if (held != nullptr) {
            size_t length = held->size() > TEXT_EXPRESSION_DEF_OFF_TEXT
                                ? strnlen((const char*)held->data() + TEXT_EXPRESSION_DEF_OFF_TEXT,
                                          held->size() - TEXT_EXPRESSION_DEF_OFF_TEXT)
                                : 0;
            // Any single character will do here: the document's own definition is kept and the
            // glyph from the table is not written over it.
            if (length == 1) return number;
            problem(mark, where(mark) + ": text expression definition " + std::to_string(number) +
                              " of the document is not one character; not restored");
            return -1;
        }
        // No text definition has this number at this point, so if it is in use a shape holds it.
        // Saving a text there would give one number two meanings.
        if (usedDefinitions_.count((uint16_t)number)) {
            problem(mark, where(mark) + ": definition " + std::to_string(number) +
                              " of the document is a shape; not restored");
            return -1;
        }
        saveText(number, std::string(1, meaning.line->glyph ? meaning.line->glyph : '?'));
        return number;
    }

    // --- measures --------------------------------------------------------------------------

    void setMeasureFlag(int measure, uint16_t flag) {
        // Does nothing when the measure record is missing or too short. Otherwise the flag is
        // added to a copy of the record, so the other flags and fields stay as they are.
        uint16_t words[4] = {(uint16_t)measure, 0, 0, 0};
        RecordKey key = MakeKey(TAG_MEASURE, words);
        const Bytes* held = document_.find(key);
        if (held == nullptr || held->size() < MEASURE_RECORD_SIZE) return;
        Bytes record = *held;
        SetMeasureFlags(record.data(), (uint16_t)(MeasureFlags(record.data()) | flag));
        document_.save(key, record.data(), record.size());
    }

    void restoreOnMeasure(const MarkRead& mark) {
        Meaning meaning = meaningOf(mark);
        if (meaning.what == Meaning::kNone) return;
        // Articulations and chord symbols are stored by entry number, which a mark standing at a
        // measure does not have.
        if (meaning.what == Meaning::kChord ||
            (meaning.what == Meaning::kLine && meaning.line->kind == Kind::Articulation)) {
            problem(mark, where(mark) + ": a measure holds no " +
                              (meaning.what == Meaning::kChord ? "chord symbol" : "articulation") +
                              "; not restored");
            return;
        }
        bool shape = false;
        int definition = expressionDefinition(mark, meaning, &shape);
        if (definition < 0) return;
        // Several expressions can stand at one measure; each takes the next free incident, so
        // those already in the document stay.
        int incident = nextIncident(TAG_MEASURE_EXPRESSION, (uint16_t)mark.measure, 0, false);
        if (incident < 0) return;
        uint8_t record[MEASURE_EXPRESSION_RECORD_SIZE] = {0};
        LeSetU16(record, MEASURE_EXPRESSION_OFF_DEFINITION, (uint16_t)definition);
        LeSetU16(record, MEASURE_EXPRESSION_OFF_FLAGS, shape ? MEASURE_EXPRESSION_FLAG_SHAPE : 0);
        uint16_t words[4] = {(uint16_t)mark.measure, (uint16_t)incident, 0, 0};
        document_.save(MakeKey(TAG_MEASURE_EXPRESSION, words), record, sizeof record);
        setMeasureFlag(mark.measure, MEASURE_FLAG_EXPRESSIONS);
        counts.measureExpressions++;
    }

    // A label by its TYPE, a jump by its text; the target a text shows, as a 16-bit number.
    void restoreRepeat(const MarkRead& mark) {
        Element element = ElementOf(mark);
        std::string type = element.attribute("TYPE");
        const RepeatRow* found = nullptr;
        long target = 0;
        for (const RepeatRow& row : kRepeats) {
            if (mark.element == "label") {
                if (row.label != nullptr && type == row.label) found = &row;
            } else if (row.words != nullptr && type == "TEXT") {
                // A jump has to match in its words, capitals included, and its TYPE must be
                // "TEXT". For a row without a target the whole text must be equal; with one, the
                // rest after the prefix must be a number.
                size_t length = strlen(row.words);
                if (!row.target) {
                    if (mark.text == row.words) found = &row;
                } else if (mark.text.compare(0, length, row.words) == 0) {
                    std::string digits = mark.text.substr(length);
                    // One leading minus sign is allowed. "Go To Measure 12" leaves "12" and gives
                    // target 12; a lone "-" or an empty rest is refused.
                    size_t at = !digits.empty() && digits[0] == '-' ? 1 : 0;
                    // The limit of six digits keeps the conversion below within the range of a
                    // long; a text that fails here may still match a later row.
                    if (digits.size() <= at || digits.size() > at + 6 ||
                        digits.find_first_not_of("0123456789", at) != std::string::npos)
                        continue;
                    target = strtol(digits.c_str(), nullptr, 10);
                    // "Go To Measure 40000" is a well-formed jump but exceeds 32767, and the cast
                    // to 16 bits would turn it into another measure, so it is reported.
                    if (target < -0x8000 || target > 0x7FFF) {
                        problem(mark, where(mark) + ": the target of \"" + mark.text +
                                          "\" is beyond what the host holds; not restored");
                        return;
                    }
                    found = &row;
                }
            }
            if (found != nullptr) break;
        }
        if (found == nullptr) {
            problem(mark, where(mark) + " " +
                              (mark.element == "label" ? "TYPE \"" + type + "\""
                                                       : "\"" + mark.text + "\"") +
                              " is no repeat text of the host; not restored");
            return;
        }
        int incident = nextIncident(TAG_REPEAT_TEXT, (uint16_t)mark.measure, 0, false);
        if (incident < 0) return;
        uint8_t record[REPEAT_TEXT_RECORD_SIZE] = {0};
        // Stays 0 for labels and for jumps whose text shows no target.
        LeSetS16(record, REPEAT_TEXT_OFF_TARGET, (int16_t)target);
        LeSetS16(record, REPEAT_TEXT_OFF_NUMBER, (int16_t)found->number);
        uint16_t words[4] = {(uint16_t)mark.measure, (uint16_t)incident, 0, 0};
        document_.save(MakeKey(TAG_REPEAT_TEXT, words), record, sizeof record);
        setMeasureFlag(mark.measure, MEASURE_FLAG_REPEAT_TEXTS);
        counts.repeatTexts++;
    }

    Document& document_;
    PartScores& scores_;
    ReverseTable table_, definitions_;
    const CompletionReport& report_;
    std::string file_;
    // Working copies of the frames that carry marks, filled by entryOf and stored when the run
    // ends.
    std::map<FrameKey, Bytes> frames_;
    std::set<FrameKey> badFrames_;  // not as the part scores built them: left alone
    // Measures already served by some part score; later part scores pass over them, which prevents
    // one copy of a mark per staff.
    std::set<int> anchoragesDone_, repeatsDone_;
    std::set<std::string> sharedSaid_;
    std::map<Kind, std::string> usedLines_;
    std::set<std::pair<Kind, std::string>> usedSet_;
    std::set<uint16_t> usedDefinitions_;
    // Texts in the document and those added by this run, each with the first definition known to
    // hold it.
    std::map<std::string, uint16_t> texts_;
    std::map<uint16_t, uint16_t> shapes_;  // shape number -> the definition that holds it
    // Holds only suffixes made in this run; those the document had before are not compared, only
    // their numbers are avoided.
    std::map<std::string, uint16_t> suffixes_;
    int nextDefinition_ = kFirstTextDefinition;
    int nextSuffix_ = 1;
};

}  // namespace

MarkCounts CompleteMarks(Document& document, const std::vector<std::string>& partDocuments,
                         const std::string& table, const MarkDefinitions& definitions,
                         const CompletionReport& report) {
    PartScores scores = ReadPartScores(partDocuments);
    return CompleteMarks(document, scores, table, definitions, report);
}

MarkCounts CompleteMarks(Document& document, PartScores& scores, const std::string& table,
                         const MarkDefinitions& definitions, const CompletionReport& report) {
    // Both tables are turned round here, before the run, from the text passed in; the caller's
    // table is not changed.
    MarkCompletion completion(document, scores, table, definitions, report);
    completion.run();
    // Must follow the run, since the lines to append are collected while marks are being looked
    // up.
    completion.counts.table = completion.tableBeside(table);
    return completion.counts;
}

}  // namespace zhost
