/*
 * Turns names in JSON values into the host's numbers for clefs, keys, repeat texts and durations,
 * and clef numbers back into names. Clefs, repeat texts and undotted durations come from constant
 * tables, while key names are composed from a tonic and a mode and packed into a 16-bit word. A
 * reader that does not recognise a value returns false and leaves the output untouched. The tables
 * in the reference texts are generated from the same data the readers use, and the constants at
 * the end bundle the functions for each kind of value.
 */
#include "platform/value_names.h"

#include <cctype>

namespace zhost {

namespace {

using nlohmann::json;

struct ValueName {
    const char* name;
    int value;
};

// The host's clef numbers.
const ValueName kClefs[] = {
    {"treble", 0},
    {"alto", 1},
    {"tenor", 2},
    {"bass", 3},
    {"percussion", 4},
    {"treble 8vb", 5},
    {"bass 8vb", 6},
    {"baritone", 7},
    {"old bass", 8},
    {"tenor 8vb", 9},
    {"mezzo-soprano", 10},
    {"soprano", 11},
    {"percussion (two lines)", 12},
    {"treble 8va", 13},
    {"bass 8va", 14},
    {"no clef", 15},
    {"tablature", 101},
};

// The host's repeat text numbers; the texts with a number show the target after them.
const ValueName kRepeatTexts[] = {
    {"D.C. al Fine", 1}, {"D.C. al Coda", 2},   {"D.S. al Fine", 3}, {"D.S. al Coda", 4},
    {"D.S. al", 5},      {"To Coda", 6},        {"Fine", 7},         {"coda", 8},
    {"segno", 9},        {"Go To Measure", 10},
};

// Undotted note values in host units (1024 per quarter note); each dot adds half of what
// the value or the dot before it added.
const ValueName kDurations[] = {
    {"breve", 8192}, {"whole", 4096}, {"half", 2048}, {"quarter", 1024}, {"eighth", 512},
    {"16th", 256},   {"32nd", 128},   {"64th", 64},   {"128th", 32},
};
// Three dots keep even the shortest value whole: a 128th gives 32 + 16 + 8 + 4 = 60 units.
const int kMaxDots = 3;

// Tonic of the major and of the minor key of each accidental count, from 7 flats to 7 sharps.
const char* const kMajorTonics[15] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                      "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
// Indexed by the accidental count plus 7, like the major row, so C major and A minor both stand at
// index 7.
const char* const kMinorTonics[15] = {"Ab", "Eb", "Bb", "F",  "C",  "G",  "D", "A",
                                      "E",  "B",  "F#", "C#", "G#", "D#", "A#"};
// The index is the mode number that KeyWord puts in the high byte.
const char* const kModes[2] = {"major", "minor"};

std::string Lower(const std::string& text) {
    std::string out;
    for (char c : text) out += (char)std::tolower((unsigned char)c);
    return out;
}

// Lower case, with the sharp and flat signs and words as "#" and "b".
std::string Normalized(const std::string& text) {
    // Lowering comes first so that the lower-case sign words match any spelling: "B-Flat Major"
    // becomes "bb major".
    std::string out = Lower(text);
    const std::pair<const char*, const char*> kSigns[] = {
        {"\xE2\x99\xAD", "b"}, {"\xE2\x99\xAF", "#"}, {"-flat", "b"},
        {" flat", "b"},        {"-sharp", "#"},       {" sharp", "#"}};
    // Each replacement is shorter than the sign it replaces, so the repeated search from the start
    // must end.
    for (const auto& sign : kSigns)
        for (size_t at = out.find(sign.first); at != std::string::npos; at = out.find(sign.first))
            out.replace(at, std::string(sign.first).size(), sign.second);
    return out;
}

// Ignores case by lowering both the input and the row's name; otherwise the whole name must match,
// spaces included.
template <size_t N>
bool FindName(const ValueName (&table)[N], const json& value, int64_t* out) {
    if (!value.is_string()) return false;
    const std::string name = Lower(value.get<std::string>());
    for (const ValueName& row : table)
        if (name == Lower(row.name)) {
            *out = row.value;
            return true;
        }
    return false;
}

template <size_t N>
std::string TableReference(const ValueName (&table)[N]) {
    std::string out = "| name | value |\n|---|---|\n";
    for (const ValueName& row : table)
        out += "| `\"" + std::string(row.name) + "\"` | " + std::to_string(row.value) + " |\n";
    return out;
}

// An empty text means the number is accepted; RefuseKeyNumber answers the same way for the numbers
// it lets through.
std::string TakeEveryNumber(int64_t) { return ""; }

// --- keys -------------------------------------------------------------------------------------

uint16_t KeyWord(int fifths, int mode) { return (uint16_t)((mode << 8) | (fifths & 0xFF)); }

// Both arguments index the tables unchecked: fifths must be -7 to 7 and mode 0 or 1. KeyText(-1,
// 0) is "F major".
std::string KeyText(int fifths, int mode) {
    return std::string(mode == 0 ? kMajorTonics[fifths + 7] : kMinorTonics[fifths + 7]) + " " +
           kModes[mode];
}

// Goes from the highest four bits to the lowest and keeps leading zeros, so 255 reads 0x00FF.
std::string WordText(uint16_t word) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(word >> shift) & 0xF];
    return out;
}

bool ReadKey(const json& value, int64_t* out) {
    // The object must hold exactly these two members; an additional one makes it unrecognised
    // rather than being ignored.
    if (value.is_object()) {
        // {"fifths": -1, "mode": "major"}: the accidental count and the mode.
        if (value.size() != 2 || !value.contains("fifths") || !value.contains("mode")) return false;
        const json& fifths = value["fifths"];
        const json& mode = value["mode"];
        if (!fifths.is_number_integer() || !mode.is_string()) return false;
        int64_t count = fifths.get<int64_t>();
        std::string modeName = Lower(mode.get<std::string>());
        if (count < -7 || count > 7 || (modeName != kModes[0] && modeName != kModes[1]))
            return false;
        *out = KeyWord((int)count, modeName == kModes[0] ? 0 : 1);
        return true;
    }
    if (!value.is_string()) return false;
    const std::string name = Normalized(value.get<std::string>());
    // Compares with the names KeyText makes for all 30 keys, so spelling and table cannot drift
    // apart. "Bb minor" matches at fifths -5 in mode 1: the low byte is 0xFB, the word 0x01FB, or
    // 507.
    for (int mode = 0; mode < 2; ++mode)
        for (int fifths = -7; fifths <= 7; ++fifths)
            if (name == Lower(KeyText(fifths, mode))) {
                *out = KeyWord(fifths, mode);
                return true;
            }
    return false;
}

// A negative number is the word of a key that is neither major nor minor; whoever writes
// one almost always means a count of flats.
std::string RefuseKeyNumber(int64_t value) {
    if (value >= 0) return "";
    // From -7 to -1 the number is read as a count of flats; below that no such count exists, and
    // one flat serves only as the example. For -3 the message names 0xFFFD as the refused word,
    // then offers "Eb major" with the word 0x00FD.
    int flats = value >= -7 ? (int)-value : 1;
    std::string example = "\"keySignature\": \"" + KeyText(-flats, 0) + "\"";
    std::string text = std::to_string(value) + " is not a key: as a 16-bit word it is " +
                       WordText((uint16_t)(int16_t)value) + ", neither major nor minor; ";
    text += value >= -7
                ? std::to_string(flats) + " flat" + (flats == 1 ? "" : "s") + " in major is "
                : "a key is written as ";
    return text + example + " (the word " + WordText(KeyWord(-flats, 0)) + ")";
}

std::string KeyReference() {
    std::string out =
        "A key by name, `\"F major\"`, `\"D minor\"`, `\"Bb major\"` (`b` or `♭` for flat, `#` "
        "or `♯` for sharp), or by its accidental count and mode, `{\"fifths\": -1, \"mode\": "
        "\"major\"}`. The number is the word: high byte 0 major, 1 minor; low byte the signed "
        "count of sharps (+) or flats (−), so F major is 255 (0x00FF) and D minor 511 (0x01FF). "
        "A negative number is refused: it would be a key that is neither major nor minor.\n\n"
        "| sharps (+) or flats (−) | major | minor |\n|---|---|---|\n";
    // The numbers come from KeyWord, so each row shows the word that ReadKey returns for the names
    // beside it.
    for (int fifths = -7; fifths <= 7; ++fifths)
        out += "| " + std::to_string(fifths) + " | `\"" + KeyText(fifths, 0) + "\"` " +
               std::to_string(KeyWord(fifths, 0)) + " | `\"" + KeyText(fifths, 1) + "\"` " +
               std::to_string(KeyWord(fifths, 1)) + " |\n";
    return out;
}

// --- durations --------------------------------------------------------------------------------

bool ReadDuration(const json& value, int64_t* out) {
    if (!value.is_string()) return false;
    std::string name = Lower(value.get<std::string>());
    int dots = 0;
    // Dots are taken off the end before the lookup because the table holds undotted names only; a
    // text of nothing but dots leaves an empty name, which matches no row.
    while (!name.empty() && name.back() == '.') {
        name.pop_back();
        ++dots;
    }
    if (dots > kMaxDots) return false;
    int64_t base = 0;
    // FindName takes a JSON value, so the stripped name is wrapped again.
    if (!FindName(kDurations, json(name), &base)) return false;
    // The amount to add is halved before each addition: "quarter..." gives 1024 + 512 + 256 + 128
    // = 1920.
    int64_t units = base, added = base;
    for (int d = 0; d < dots; ++d) {
        added /= 2;
        units += added;
    }
    *out = units;
    return true;
}

std::string DurationReference() {
    return "A note value by name, with a `.` for each dot (up to three): `\"quarter\"` is 1024, "
           "`\"eighth.\"` 768, `\"half..\"` 3584.\n\n" +
           TableReference(kDurations);
}

std::string ClefReference() {
    return "A clef by name, or the host's clef number:\n\n" + TableReference(kClefs);
}

std::string RepeatTextReference() {
    return "A repeat text by name (the texts with a number show the target after them), or "
           "the host's repeat text number:\n\n" +
           TableReference(kRepeatTexts);
}

bool ReadClef(const json& value, int64_t* out) { return FindName(kClefs, value, out); }
bool ReadRepeatText(const json& value, int64_t* out) { return FindName(kRepeatTexts, value, out); }

}  // namespace

// Only the key form checks plain numbers; the other three accept every number, even one that has
// no row in their table.
const NamedForm kClefNames = {"clef", ReadClef, TakeEveryNumber, ClefReference};
const NamedForm kKeyNames = {"key", ReadKey, RefuseKeyNumber, KeyReference};
const NamedForm kRepeatTextNames = {"repeat text", ReadRepeatText, TakeEveryNumber,
                                    RepeatTextReference};
const NamedForm kDurationNames = {"duration", ReadDuration, TakeEveryNumber, DurationReference};

// Null for a number without a row, such as 16, so the caller must check before using the result.
// The text is a literal and outlives the call.
const char* ClefName(int number) {
    for (const ValueName& row : kClefs)
        if (row.value == number) return row.name;
    return nullptr;
}

}  // namespace zhost
