/*
 * Turns a MusicXML document into a flat list of its notes, rests left out, and pairs two such
 * lists to count how they differ. Reading walks each part twice: first to collect the voices on
 * each staff of each measure, then to keep a running time and place every note, whose voice is
 * looked up in that collection. Comparing needs only the two lists. Its passes share the marks of
 * what is already paired, so a note is paired at most once, and what stays unpaired is counted at
 * the end.
 */
#include "musicxml/note_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "musicxml/musicxml_tables.h"

namespace zmusicxml {

namespace {

const size_t kExamples = 40;

std::string Voice(pugi::xml_node note) {
    std::string v = note.child_value("voice");
    return v.empty() ? "1" : v;
}

// Numbers decide first, so "2" comes before "10". Names that do not start with a number count as
// 0, and the text breaks ties, so "1" and "01" stay two voices in the set.
bool VoiceOrder(const std::string& a, const std::string& b) {
    char* ea = nullptr;
    char* eb = nullptr;
    long na = strtol(a.c_str(), &ea, 10), nb = strtol(b.c_str(), &eb, 10);
    if (na != nb) return na < nb;
    return a < b;
}

std::string Describe(const ListedNote& n) {
    static const char* const kLetters = "CDEFGAB";
    // The double remainder keeps the letter in 0..6 below middle C too: step -1 gives letter 6 and
    // octave 4 + (-1 - 6) / 7 = 3, so B3.
    int letter = ((n.step % 7) + 7) % 7;
    int octave = 4 + (n.step - letter) / 7;
    std::string pitch = std::string(1, kLetters[letter]) +
                        (n.alter > 0 ? std::string(n.alter, '#') : std::string(-n.alter, 'b')) +
                        std::to_string(octave);
    return "staff " + std::to_string(n.staff + 1) + " measure " + std::to_string(n.measure + 1) +
           " at " + std::to_string(n.onset.num) + "/" + std::to_string(n.onset.den) + " " + pitch +
           " (" + std::to_string(n.duration.num) + "/" + std::to_string(n.duration.den) +
           ", voice " + std::to_string(n.voice + 1) + (n.tieStart ? ", tie start" : "") +
           (n.tieStop ? ", tie stop" : "") + ")";
}

// The voices of each measure and staff of a part, in layer order.
using VoiceSet = std::set<std::string, bool (*)(const std::string&, const std::string&)>;
using PartVoices = std::map<std::pair<int, int>, VoiceSet>;  // (measure, staff) -> its voices

// The keys hold the measure from 0 but the staff as written, from 1; ListNote must look voices up
// the same way. `staves` is only ever raised, so the caller sets its least value.
PartVoices VoicesOfPart(pugi::xml_node part, int* staves) {
    PartVoices voices;
    int at = 0;
    for (pugi::xml_node m : part.children("measure")) {
        for (pugi::xml_node a : m.children("attributes"))
            *staves = std::max(*staves, a.child("staves").text().as_int(1));
        // Rests count here although the list leaves them out: a voice that only rests still takes
        // a place and moves the later ones up. For a key already present, emplace returns the
        // existing set.
        for (pugi::xml_node n : m.children("note"))
            voices
                .emplace(std::make_pair(at, n.child("staff").text().as_int(1)),
                         VoiceSet(VoiceOrder))
                .first->second.insert(Voice(n));
        ++at;
    }
    return voices;
}

// The pitch, staff, voice and ties of a note whose time `n` holds; false for a rest.
bool ListNote(pugi::xml_node note, int firstStaff, const PartVoices& voices, ListedNote* n) {
    pugi::xml_node pitch = note.child("pitch");
    const char* stepName = "step";
    const char* octaveName = "octave";
    if (!pitch) {
        pitch = note.child("unpitched");
        stepName = "display-step";
        octaveName = "display-octave";
    }
    if (!pitch) return false;
    int staff = note.child("staff").text().as_int(1);
    n->staff = firstStaff + staff - 1;
    int letter = LetterOfStep(pitch.child_value(stepName)[0]);
    // Middle C is 0, seven steps to the octave: G5 gives (5 - 4) * 7 + 4 = 11.
    n->step = (pitch.child(octaveName).text().as_int(4) - 4) * 7 + (letter < 0 ? 0 : letter);
    n->alter = (int)std::lround(pitch.child("alter").text().as_double(0));
    // The measure must be set in `n` before the call. `at` throws for an unknown key, but
    // VoicesOfPart has walked the same notes with the same default staff.
    const auto& set = voices.at({n->measure, staff});
    // The place in the sorted set, not the number: with voices "1" and "5", voice "5" gets 1.
    n->voice = (int)std::distance(set.begin(), set.find(Voice(note)));
    for (pugi::xml_node tie : note.children("tie")) {
        std::string type = tie.attribute("type").value();
        n->tieStart = n->tieStart || type == "start";
        n->tieStop = n->tieStop || type == "stop";
    }
    return true;
}

}  // namespace

std::vector<ListedNote> ReadNoteList(const pugi::xml_document& doc) {
    std::vector<ListedNote> notes;
    int firstStaff = 0;
    for (pugi::xml_node part : doc.document_element().children("part")) {
        int staves = 1;
        PartVoices voices = VoicesOfPart(part, &staves);
        // Divisions hold from one measure to the next until they are changed, but start over at 1
        // for each part.
        Rational divisions(1), t, last;
        int mi = 0;
        for (pugi::xml_node m : part.children("measure")) {
            t = Rational();
            for (pugi::xml_node child : m.children()) {
                std::string name = child.name();
                if (name == "attributes" && child.child("divisions")) {
                    long long d = child.child("divisions").text().as_llong(1);
                    // Durations are divided by this, so zero or less is read as 1.
                    divisions = Rational(d > 0 ? d : 1);
                } else if (name == "backup" || name == "forward") {
                    Rational d = Rational(child.child("duration").text().as_llong(0)) / divisions;
                    t = name == "backup" ? t - d : t + d;
                } else if (name == "note") {
                    bool chord = child.child("chord"), grace = child.child("grace");
                    Rational d =
                        grace ? Rational()
                              : Rational(child.child("duration").text().as_llong(0)) / divisions;
                    // A chord note starts with the note before it, and neither it nor a grace note
                    // moves the time. With divisions 2, a note of duration 2 at 0 moves `t` to 1;
                    // its chord note still gets onset 0, the next note 1.
                    Rational onset = chord ? last : t;
                    if (!chord) last = t;
                    if (!chord && !grace) t = t + d;
                    ListedNote n;
                    n.measure = mi;
                    n.onset = onset;
                    n.duration = d;
                    n.grace = grace;
                    // A rest is dropped only here, after it has moved the time.
                    if (ListNote(child, firstStaff, voices, &n)) notes.push_back(n);
                }
            }
            ++mi;
        }
        firstStaff += staves;
    }
    return notes;
}

std::string NoteListDifferences::summary() const {
    if (byKind.empty()) return "none";
    std::string text;
    for (const auto& [kind, count] : byKind)
        text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    return text;
}

NoteListDifferences CompareNoteLists(const std::vector<ListedNote>& a,
                                     const std::vector<ListedNote>& b) {
    NoteListDifferences diff;
    diff.notesA = (int)a.size();
    diff.notesB = (int)b.size();
    std::vector<bool> usedA(a.size()), usedB(b.size());
    auto note = [&](const std::string& kind, const std::string& example) {
        // The count goes on after the examples are full.
        ++diff.byKind[kind];
        if (diff.examples.size() < kExamples) diff.examples.push_back(kind + ": " + example);
    };
    // Passes from the strictest match to the loosest; what a looser pass pairs differs in the
    // fields the stricter ones compared.
    using Key = std::tuple<int, int, int64_t, int64_t, int, int, int, int64_t, int64_t, bool, bool>;
    // Blanking adds up from pass to pass, down to measure and onset alone, which are never
    // blanked.
    auto keyOf = [](const ListedNote& n, int pass) {
        Key k{n.staff, n.measure,      n.onset.num,    n.onset.den, n.step,   n.alter,
              n.voice, n.duration.num, n.duration.den, n.tieStart,  n.tieStop};
        if (pass >= 1) std::get<9>(k) = std::get<10>(k) = false;  // ties
        if (pass >= 2) std::get<7>(k) = std::get<8>(k) = 0;       // duration
        if (pass >= 3) std::get<6>(k) = 0;                        // voice
        if (pass >= 4) std::get<0>(k) = 0;                        // staff
        if (pass >= 5) std::get<4>(k) = std::get<5>(k) = 0;       // pitch
        return k;
    };
    for (int pass = 0; pass <= 5; ++pass) {
        std::multimap<Key, size_t> open;
        for (size_t j = 0; j < b.size(); ++j)
            if (!usedB[j]) open.emplace(keyOf(b[j], pass), j);
        for (size_t i = 0; i < a.size(); ++i) {
            if (usedA[i]) continue;
            auto found = open.find(keyOf(a[i], pass));
            if (found == open.end()) continue;
            size_t j = found->second;
            // Taken out at once, so that of two equal notes in `a` the second needs a partner of
            // its own.
            open.erase(found);
            usedA[i] = usedB[j] = true;
            const ListedNote& x = a[i];
            const ListedNote& y = b[j];
            std::string change = Describe(x) + " -> " + Describe(y);
            // A pair counts once, under the first field that differs: a note with another staff
            // and another voice is only a "staff" difference.
            if (x.step != y.step || x.alter != y.alter)
                note("pitch", change);
            else if (x.staff != y.staff)
                note("staff", change);
            else if (x.voice != y.voice)
                note("voice", change);
            else if (x.duration != y.duration)
                note("duration", change);
            else if (x.tieStart != y.tieStart || x.tieStop != y.tieStop)
                note("tie", change);
        }
    }
    // A note moved to another onset finds no partner in any pass, unless another unpaired note
    // stands there, and so counts as one missing and one extra.
    for (size_t i = 0; i < a.size(); ++i)
        if (!usedA[i]) note("missing note", Describe(a[i]));
    for (size_t j = 0; j < b.size(); ++j)
        if (!usedB[j]) note("extra note", Describe(b[j]));
    return diff;
}

}  // namespace zmusicxml
