/*
 * Turns a HostScore into a partwise MusicXML tree in two passes. The first, in the Writer's
 * constructor, groups staves into parts, works out the real length of each entry, pairs slur marks
 * and looks for a divisions value that makes those lengths whole numbers. The second walks parts,
 * measures, staves, layers and entries and appends elements in the order the schema asks for. A
 * cursor counted in divisions is handed from staff to staff within a measure, and backup and
 * forward elements keep it in step with what has been written.
 */
#include "musicxml/musicxml_writer.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <tuple>
#include <map>
#include <numeric>
#include <string>

#include "host/entry_records.h"
#include "musicxml/musicxml_tables.h"
#include "platform/stand_in_records.h"
#include "musicxml/rational.h"
#include "platform/cp1252.h"
#include "platform/shown_text.h"

namespace zmusicxml {

namespace {

const int kTremoloStrokes = 3;  // a stem tremolo of the host: three strokes

const int64_t kLargestDivisions = 1 << 30;

pugi::xml_node Add(pugi::xml_node parent, const char* name) { return parent.append_child(name); }
// Texts come from the document, which may hold characters XML forbids: they are left out.
pugi::xml_node Add(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node node = parent.append_child(name);
    node.text().set(zhost::XmlText(text).c_str());
    return node;
}
pugi::xml_node Add(pugi::xml_node parent, const char* name, long long value) {
    return Add(parent, name, std::to_string(value));
}

// The real length of each entry of a layer: its written duration scaled by the tuplet that
// holds it, with where each tuplet starts and stops.
struct Timing {
    Rational length;  // quarters
    bool tupletStart = false, tupletStop = false;
    int actual = 1, normal = 1;  // the tuplet's notes and the notes it stands for, in one unit
};

// Walks a layer while counting down the written units the current tuplet still has to cover. Three
// eighths in the time of two give a = 1536 and n = 1024, hence 3 to 2 and a ratio of 2/3: each
// eighth lasts 1/3 of a quarter, and the count runs 1024, 512, 0, which marks the third as the
// stop.
std::vector<Timing> TimeLayer(const std::vector<HostEntry>& entries) {
    std::vector<Timing> timings(entries.size());
    int64_t left = 0;
    Rational ratio(1);
    int actual = 1, normal = 1;
    size_t last = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const HostEntry& e = entries[i];
        Timing& t = timings[i];
        // A grace note takes no time. Skipping it here keeps it from starting a tuplet or using up
        // part of one.
        if (e.flags & ENTRY_FLAG_GRACE) continue;
        const HostTuplet& tp = e.tuplet;
        // All four numbers must be positive, since a zero would end up as a denominator below.
        if (e.hasTuplet && tp.number > 0 && tp.unit > 0 && tp.refNumber > 0 && tp.refUnit > 0) {
            // Tuplets don't nest. A new one that begins early closes the old one on its last timed
            // entry, so starts and stops stay balanced.
            if (left > 0) timings[last].tupletStop = true;
            int64_t a = (int64_t)tp.number * tp.unit, n = (int64_t)tp.refNumber * tp.refUnit;
            int64_t g = std::gcd(a, n);
            actual = (int)(a / g);
            normal = (int)(n / g);
            ratio = Rational(n, a);
            left = a;
            t.tupletStart = true;
        }
        if (left > 0) {
            t.actual = actual;
            t.normal = normal;
            t.length = Rational(e.duration, 1024) * ratio;
            // The count goes below zero when an entry is longer than what remains, which is why
            // the test is for zero or less.
            left -= e.duration;
            last = i;
            if (left <= 0) t.tupletStop = true;
        } else {
            t.length = Rational(e.duration, 1024);
        }
    }
    // A layer that ends inside a tuplet still needs its stop mark, which goes on the last entry
    // counted.
    if (left > 0 && !timings.empty()) timings[last].tupletStop = true;
    return timings;
}

struct Part {
    size_t first = 0, count = 1;  // host staves
};

// Adjacent staves with the same names are the staves of one part (the reader gives every
// staff of a part the part's names).
std::vector<Part> Parts(const HostScore& score) {
    std::vector<Part> parts;
    if (!score.partStaves.empty()) {  // the document says which staves form a part
        size_t first = 0;
        for (int staves : score.partStaves) {
            if (first >= score.staves.size()) break;
            // Each part gets at least one staff and no more than are left: counts of 2, 0 and 5
            // for five staves become 2, 1 and 2.
            size_t count = std::min((size_t)std::max(1, staves), score.staves.size() - first);
            parts.push_back({first, count});
            first += count;
        }
        // Staves the counts don't cover become parts of their own, so no staff is dropped.
        for (; first < score.staves.size(); ++first) parts.push_back({first, 1});
        return parts;
    }
    for (size_t s = 0; s < score.staves.size(); ++s) {
        const HostStaff& staff = score.staves[s];
        if (!parts.empty()) {
            Part& last = parts.back();
            // The comparison is with the first staff of the part. An unnamed staff never joins,
            // and a part stops growing at 16 staves.
            const HostStaff& before = score.staves[last.first];
            if (!staff.fullName.empty() && staff.fullName == before.fullName &&
                staff.shortName == before.shortName && last.count < 16) {
                ++last.count;
                continue;
            }
        }
        parts.push_back({s, 1});
    }
    return parts;
}

// The endings of the score, with their numbers. An ending is a run of measures with the
// ending flag, ended by an end repeat; a first ending whose flag stands on its first measure
// only (as the host marks the start of its bracket) runs on to the end repeat when the next
// ending starts right after it. An ending right after one that closed with an end repeat is
// the next of the same repeat (2 after 1); any other starts again at 1.
struct EndingSpan {
    size_t first, last;
    int number;
};

std::vector<EndingSpan> Endings(const HostScore& score) {
    const std::vector<HostMeasure>& measures = score.measures;
    auto has = [&](size_t m, uint16_t flag) { return (measures[m].flags & flag) != 0; };
    std::vector<EndingSpan> spans;
    // No increment in the header: a span moves m past its last measure, so spans come out sorted
    // and don't overlap. The method part relies on that when it steps through them once.
    for (size_t m = 0; m < measures.size();) {
        if (!has(m, MEASURE_FLAG_ENDING)) {
            ++m;
            continue;
        }
        size_t last = m;
        // A flagged run is cut after a measure with an end repeat, so two endings that touch
        // become two spans.
        while (last + 1 < measures.size() && has(last + 1, MEASURE_FLAG_ENDING) &&
               !has(last, MEASURE_FLAG_REPEAT_END))
            ++last;
        // The run has no end repeat on its last measure. With flags on measures 4 and 7 and an end
        // repeat on 6, the search stops at 6, sees the flag on 7 and stretches the span to 4 to 6.
        // Without a flag right after the repeat the span stays as it was.
        if (!has(last, MEASURE_FLAG_REPEAT_END)) {
            size_t k = last + 1;
            while (k < measures.size() && !has(k, MEASURE_FLAG_ENDING) &&
                   !has(k, MEASURE_FLAG_REPEAT_START) && !has(k, MEASURE_FLAG_REPEAT_END))
                ++k;
            if (k + 1 < measures.size() && has(k, MEASURE_FLAG_REPEAT_END) &&
                !has(k, MEASURE_FLAG_ENDING) && has(k + 1, MEASURE_FLAG_ENDING))
                last = k;
        }
        const EndingSpan* before = spans.empty() ? nullptr : &spans.back();
        // In that example the second span starts at 7, right after a span closed by a repeat, and
        // gets number 2.
        bool next = before != nullptr && before->last + 1 == m &&
                    has(before->last, MEASURE_FLAG_REPEAT_END);
        spans.push_back({m, last, next ? before->number + 1 : 1});
        m = last + 1;
    }
    return spans;
}

// Shifts -3..3 to an index of 0..6, so -1 becomes 2, flat. Anything beyond three steps comes out
// as natural.
const char* AccidentalName(int alter) {
    static const char* const kNames[] = {"triple-flat", "flat-flat",    "flat",        "natural",
                                         "sharp",       "double-sharp", "triple-sharp"};
    return alter >= -3 && alter <= 3 ? kNames[alter + 3] : "natural";
}

// Keeps references to the score and the meanings, and pointers into the score's verses and texts,
// so both must outlive it and stay unchanged. The constructor does all the preparation; write then
// reads it and changes only the record of the current part's size.
class Writer {
public:
    Writer(const HostScore& score, const SymbolMeanings& meanings)
        : score_(score), meanings_(meanings), parts_(Parts(score)) {
        for (const HostVerse& v : score.verses) verses_[v.number] = &v;
        for (const HostText& t : score.textDefinitions) texts_[t.number] = &t.text;
        timings_.resize(score.staves.size());
        int64_t divisions = 1;
        // Collects denominators into their least common multiple. An eighth of 1/2 and a triplet
        // eighth of 1/3 give 6, so they are written as 3 and 2.
        auto need = [&](const Rational& r) {
            if (divisions >= kLargestDivisions) return;
            divisions = std::lcm(divisions, r.den);
        };
        for (size_t s = 0; s < score.staves.size(); ++s) {
            const HostStaff& staff = score.staves[s];
            timings_[s].resize(staff.measures.size());
            for (size_t m = 0; m < staff.measures.size(); ++m)
                for (int l = 0; l < kHostLayers; ++l) {
                    timings_[s][m][l] = TimeLayer(staff.measures[m].layers[l]);
                    for (const Timing& t : timings_[s][m][l]) need(t.length);
                }
        }
        // Measure lengths count too, because whole-measure rests are written with them: three
        // beats of 512 are 3/2 quarters and need a factor of 2.
        for (const HostMeasure& m : score.measures)
            need(Rational((int64_t)m.beats * m.beatDuration, 1024));
        // The fallback of 107520 divides evenly by powers of two up to 1024 and by 3, 5 and 7;
        // lengths outside that are cut to whole divisions by divisionsOf.
        divisions_ = divisions >= kLargestDivisions ? 1024 * 3 * 5 * 7 : divisions;
        // A first measure shorter than the time of the one after it is a pickup.
        auto length = [&](size_t m) {
            return (int64_t)score.measures[m].beats * score.measures[m].beatDuration;
        };
        // Asks for two measures, which lets attributes read measure 1 whenever pickup_ is set.
        pickup_ = score.measures.size() > 1 && length(0) < length(1);
        pairSlurs();
    }

    // The calls follow the order the schema fixes under the root: work and identification,
    // defaults and credits, part list, then the parts.
    void write(pugi::xml_document* doc) {
        pugi::xml_node declaration = doc->append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        doc->append_child(pugi::node_doctype)
            .set_value(
                "score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
                "\"http://www.musicxml.org/dtds/partwise.dtd\"");
        pugi::xml_node root = doc->append_child("score-partwise");
        root.append_attribute("version") = "3.1";
        identification(root);
        credits(root);
        pugi::xml_node list = Add(root, "part-list");
        for (size_t p = 0; p < parts_.size(); ++p) {
            const HostStaff& staff = score_.staves[parts_[p].first];
            pugi::xml_node sp = Add(list, "score-part");
            // The method part builds the same id from the same index; that match ties a list entry
            // to its music.
            sp.append_attribute("id") = ("P" + std::to_string(p + 1)).c_str();
            Add(sp, "part-name", staff.fullName);
            if (!staff.shortName.empty()) Add(sp, "part-abbreviation", staff.shortName);
            pugi::xml_node instrument = Add(sp, "score-instrument");
            instrument.append_attribute("id") = ("P" + std::to_string(p + 1) + "-I1").c_str();
            Add(instrument, "instrument-name", staff.fullName.empty() ? "Staff" : staff.fullName);
        }
        for (size_t p = 0; p < parts_.size(); ++p) part(root, p);
    }

private:
    // The page the credits are placed on: A4 in tenths of a staff space of 7.06 mm, with
    // the margins notation programs give it.
    static constexpr int kPageWidth = 1191, kPageHeight = 1684, kMargin = 85;

    const HostPageText* firstOfRole(int role) const {
        for (const HostPageText& text : score_.pageTexts)
            if (text.role == role) return &text;
        return nullptr;
    }

    // The title as the work's, the composer and the other creators as the score's creators.
    void identification(pugi::xml_node root) {
        if (const HostPageText* title = firstOfRole(PAGE_TEXT_ROLE_TITLE))
            Add(Add(root, "work"), "work-title", title->text);
        pugi::xml_node id = Add(root, "identification");
        // Going by table row puts composers first, then lyricists, then arrangers, whatever their
        // order on the pages.
        for (size_t r = 0; r < kCreditCount; ++r) {
            const CreditRow& row = kCredits[r];
            if (row.creator == nullptr) continue;
            for (const HostPageText& text : score_.pageTexts)
                if (text.role == row.role)
                    Add(id, "creator", text.text).append_attribute("type") = row.creator;
        }
        for (const HostPageText& text : score_.pageTexts)
            if (text.role == PAGE_TEXT_ROLE_RIGHTS) Add(id, "rights", text.text);
        Add(Add(id, "encoding"), "software", "zorve");
    }

    // Every page text as a credit placed where its kind goes, so a reader shows the title
    // at the top and the composer on the right; further texts of one kind go below the first.
    void credits(pugi::xml_node root) {
        if (score_.pageTexts.empty()) return;
        pugi::xml_node defaults = Add(root, "defaults");
        pugi::xml_node scaling = Add(defaults, "scaling");
        Add(scaling, "millimeters", "7.0556");
        Add(scaling, "tenths", 40);
        pugi::xml_node layout = Add(defaults, "page-layout");
        Add(layout, "page-height", kPageHeight);
        Add(layout, "page-width", kPageWidth);
        pugi::xml_node margins = Add(layout, "page-margins");
        margins.append_attribute("type") = "both";
        for (const char* side : {"left-margin", "right-margin", "top-margin", "bottom-margin"})
            Add(margins, side, kMargin);
        std::map<std::pair<int, int>, int> placed;  // (page, role) -> texts placed so far
        for (const HostPageText& text : score_.pageTexts) {
            // A role without a row gets the row for other texts. Counting by row.role below makes
            // such texts share one stack and not land on each other.
            const CreditRow& row = CreditOfRole(text.role);
            int below = placed[{text.page, row.role}]++;
            int step = row.fontSize * 2 + 10;
            int x = kMargin + (int)(row.x * (kPageWidth - 2 * kMargin));
            // MusicXML measures y upwards from the page's bottom edge, so offsets from the top are
            // turned round. A first title is at 1684 - 100 = 1584 and a second, with a step of 58,
            // at 1526. Rights start at 60 and stack upwards, the second at 86.
            int y = row.y >= 0 ? kPageHeight - row.y - below * step : -row.y + below * step;
            pugi::xml_node credit = Add(root, "credit");
            credit.append_attribute("page") = text.page;
            if (*row.name != '\0') Add(credit, "credit-type", row.name);
            pugi::xml_node words = Add(credit, "credit-words", text.text);
            words.append_attribute("default-x") = x;
            words.append_attribute("default-y") = y;
            words.append_attribute("font-size") = row.fontSize;
            words.append_attribute("justify") = row.justify;
            words.append_attribute("valign") = row.y >= 0 ? "top" : "bottom";
        }
    }

    // Exact as long as divisions_ is a multiple of the length's denominator: 1/3 quarter at 6
    // divisions is 2. Otherwise the quotient is cut down.
    int64_t divisionsOf(const Rational& quarters) const {
        return (quarters * Rational(divisions_)).num /
               std::max<int64_t>(1, (quarters * Rational(divisions_)).den);
    }

    // Slur marks pair up in turn on each staff, in the order of measures, layers and entries.
    void pairSlurs() {
        for (size_t s = 0; s < score_.staves.size(); ++s) {
            // Reset per staff, so a mark left without a partner on one staff can't turn the next
            // staff's starts into stops.
            bool open = false;
            const HostStaff& staff = score_.staves[s];
            for (size_t m = 0; m < staff.measures.size(); ++m)
                for (int l = 0; l < kHostLayers; ++l)
                    for (size_t i = 0; i < staff.measures[m].layers[l].size(); ++i)
                        if (staff.measures[m].layers[l][i].marks & ENTRY_MARK_SLUR) {
                            slurs_[{s, m, l, i}] = open ? "stop" : "start";
                            open = !open;
                        }
        }
    }

    void part(pugi::xml_node root, size_t p) {
        const Part& part = parts_[p];
        // drawnStaff clamps against this, so it has to be set before the first note of the part.
        partStaves_ = part.count;
        pugi::xml_node node = Add(root, "part");
        node.append_attribute("id") = ("P" + std::to_string(p + 1)).c_str();
        // The clef in force on each staff, carried from measure to measure. -1 stands for no clef
        // yet, which makes the first measure write one.
        std::vector<int16_t> clefs(part.count, -1);
        const std::vector<EndingSpan> endings = Endings(score_);
        size_t nextEnding = 0;
        const EndingSpan* ending = nullptr;  // the ending the measure stands in
        for (size_t m = 0; m < score_.measures.size(); ++m) {
            const HostMeasure& hm = score_.measures[m];
            pugi::xml_node measure = Add(node, "measure");
            measure.append_attribute("number") = (unsigned)(pickup_ ? m : m + 1);
            if (pickup_ && m == 0) measure.append_attribute("implicit") = "yes";
            bool endingStarts = nextEnding < endings.size() && endings[nextEnding].first == m;
            // Stays set until the measure where the span ends; the right barline needs the same
            // number as the left.
            if (endingStarts) ending = &endings[nextEnding++];
            const int endingNumber = ending != nullptr ? ending->number : 0;
            leftBarline(measure, hm, endingStarts, endingNumber);
            attributes(measure, part, m, clefs);
            // Segno, coda and jumps stand over the whole score, as measure expressions do: the
            // first part carries them, so a reader draws each once.
            for (const HostRepeatText& text : hm.repeatTexts) {
                const RepeatTextRow* row = RepeatTextOfNumber(text.number);
                if (p == 0 && row != nullptr && row->sign) repeatSign(measure, *row);
            }
            // A measure expression stands over the whole score: the first part carries it.
            for (uint16_t definition : hm.expressions)
                if (p == 0) expression(measure, definition, 1);
            // Position in the measure, in divisions, shared by all staves of the part. A staff
            // leaves it wherever its writing ended, and the next one backs up from there.
            int64_t cursor = 0;
            for (size_t s = 0; s < part.count; ++s) staffMeasure(measure, part, s, m, &cursor);
            // Jumps take effect at the end of the measure, so they follow the notes, whereas the
            // signs were placed ahead of them.
            for (const HostRepeatText& text : hm.repeatTexts) {
                const RepeatTextRow* row = RepeatTextOfNumber(text.number);
                if (p == 0 && row != nullptr && !row->sign) jump(measure, *row, text.target);
            }
            bool endingStops = ending != nullptr && ending->last == m;
            int kind = BarlineKind(hm.flags);
            rightBarline(measure, hm, kind, endingStops, endingNumber);
            if (endingStops) ending = nullptr;
        }
    }

    // The left barline of a measure that starts a repeat or an ending.
    void leftBarline(pugi::xml_node measure, const HostMeasure& hm, bool endingStarts,
                     int endingNumber) {
        if (!(hm.flags & MEASURE_FLAG_REPEAT_START) && !endingStarts) return;
        pugi::xml_node bar = Add(measure, "barline");
        bar.append_attribute("location") = "left";
        Add(bar, "bar-style", (hm.flags & MEASURE_FLAG_REPEAT_START) ? "heavy-light" : "regular");
        if (endingStarts) {
            pugi::xml_node ending = Add(bar, "ending");
            ending.append_attribute("number") = endingNumber;
            ending.append_attribute("type") = "start";
            ending.text().set((std::to_string(endingNumber) + ".").c_str());
        }
        if (hm.flags & MEASURE_FLAG_REPEAT_START)
            Add(bar, "repeat").append_attribute("direction") = "forward";
    }

    // The right barline of a measure whose bar is not the normal one, that ends a repeat or
    // where an ending stops.
    void rightBarline(pugi::xml_node measure, const HostMeasure& hm, int kind, bool endingStops,
                      int endingNumber) {
        if (kind == 1 && !(hm.flags & MEASURE_FLAG_REPEAT_END) && !endingStops) return;
        pugi::xml_node bar = Add(measure, "barline");
        bar.append_attribute("location") = "right";
        // A repeat on a normal bar is drawn light-heavy; a kind the host set otherwise keeps its
        // own style.
        Add(bar, "bar-style",
            (hm.flags & MEASURE_FLAG_REPEAT_END) && kind == 1 ? "light-heavy"
                                                              : StyleOfBarKind(kind));
        if (endingStops) {
            pugi::xml_node ending = Add(bar, "ending");
            ending.append_attribute("number") = endingNumber;
            // A bracket that ends without a repeat is left open at its right end, which is what
            // discontinue means.
            ending.append_attribute("type") =
                (hm.flags & MEASURE_FLAG_REPEAT_END) ? "stop" : "discontinue";
        }
        if (hm.flags & MEASURE_FLAG_REPEAT_END)
            Add(bar, "repeat").append_attribute("direction") = "backward";
    }

    // Writes what changed since the measure before, and nothing at all if nothing did, the first
    // measure excepted. The children follow the schema: divisions, key, time, staves, clefs, staff
    // details.
    void attributes(pugi::xml_node measure, const Part& part, size_t m,
                    std::vector<int16_t>& clefs) {
        const HostMeasure& hm = score_.measures[m];
        const HostMeasure* before = m > 0 ? &score_.measures[m - 1] : nullptr;
        // A pickup shows the time signature of the measure after it.
        const HostMeasure& timed = pickup_ && m == 0 ? score_.measures[1] : hm;
        // The pickup already showed the time of measure 1. Comparing that measure with itself
        // keeps the signature from being written twice.
        const HostMeasure* timedBefore = pickup_ && m == 1 ? &score_.measures[1] : before;
        bool key = !before || before->key != hm.key;
        bool time = !timedBefore || timedBefore->beats != timed.beats ||
                    timedBefore->beatDuration != timed.beatDuration;
        std::vector<size_t> changed;
        for (size_t s = 0; s < part.count; ++s) {
            const auto& list = score_.staves[part.first + s].measures[m].clefs;
            // The clef at the start of the measure: the first listed one, or the one carried over,
            // or 0 at the beginning of the piece.
            int16_t clef = list.empty() ? (clefs[s] < 0 ? 0 : clefs[s]) : list[0].clef;
            if (clef != clefs[s]) changed.push_back(s);
            // What is carried on is the last clef of the measure, since a change in the middle
            // stays in force afterwards.
            clefs[s] = list.empty() ? clef : list.back().clef;
        }
        bool lines = false;
        // One staff with another line count is enough to make all staves of the part state theirs,
        // in the first measure.
        for (size_t s = 0; s < part.count && m == 0; ++s)
            lines = lines || score_.staves[part.first + s].lines != 5;
        if (!key && !time && changed.empty() && m > 0) return;
        pugi::xml_node attributes = Add(measure, "attributes");
        if (m == 0) Add(attributes, "divisions", divisions_);
        if (key) {
            pugi::xml_node k = Add(attributes, "key");
            // High byte mode, low byte signed fifths: 0x01FE is mode 1 with -2, a minor key with
            // two flats. Keys that don't fit this layout are written as 0 and major.
            int mode = (hm.key >> 8) & 0xFF;
            bool standard = hm.key >= 0 && hm.key < 0x4000 && mode <= 1;
            Add(k, "fifths", standard ? (int8_t)(hm.key & 0xFF) : 0);
            Add(k, "mode", mode == 1 && standard ? "minor" : "major");
        }
        if (time) {
            pugi::xml_node t = Add(attributes, "time");
            // The beat as a MusicXML denominator: 1024 gives 4, 512 gives 8. A beat that doesn't
            // come out as a power of two is recounted in quarters, so two beats of 1536 become
            // 3/4, which has the same length.
            int beatType = timed.beatDuration > 0 ? 4096 / timed.beatDuration : 4;
            bool plain = timed.beatDuration > 0 && 4096 % timed.beatDuration == 0 &&
                         (beatType & (beatType - 1)) == 0;
            Add(t, "beats",
                plain ? timed.beats
                      : (long long)timed.beats * std::max<int>(timed.beatDuration, 1) / 1024);
            Add(t, "beat-type", plain ? beatType : 4);
        }
        if (m == 0 && part.count > 1) Add(attributes, "staves", (long long)part.count);
        // clefs[s] already holds the clef at the end of the measure, so a measure with its own
        // list has to take the first entry from there.
        for (size_t s : changed)
            clef(attributes, part, s, clefs.size() > 1,
                 score_.staves[part.first + s].measures[m].clefs.empty()
                     ? clefs[s]
                     : score_.staves[part.first + s].measures[m].clefs[0].clef);
        for (size_t s = 0; s < part.count && lines; ++s) {
            pugi::xml_node details = Add(attributes, "staff-details");
            if (part.count > 1) details.append_attribute("number") = (unsigned)(s + 1);
            Add(details, "staff-lines", score_.staves[part.first + s].lines);
        }
    }

    void clef(pugi::xml_node attributes, const Part& part, size_t s, bool numbered, int16_t host) {
        (void)part;
        const ClefRow& row = ClefOfHost(host);
        pugi::xml_node c = Add(attributes, "clef");
        if (numbered) c.append_attribute("number") = (unsigned)(s + 1);
        Add(c, "sign", row.sign);
        if (row.line != 0) Add(c, "line", row.line);
        if (row.octave != 0) Add(c, "clef-octave-change", row.octave);
    }

    // The names segno and coda in the sound element are what the jumps refer to, so they have to
    // agree with those in jump.
    void repeatSign(pugi::xml_node measure, const RepeatTextRow& row) {
        pugi::xml_node direction = Add(measure, "direction");
        direction.append_attribute("placement") = "above";
        Add(Add(direction, "direction-type"), row.number == kRepeatSegno ? "segno" : "coda");
        pugi::xml_node sound = Add(direction, "sound");
        if (row.number == kRepeatSegno)
            sound.append_attribute("segno") = "segno";
        else
            sound.append_attribute("coda") = "coda";
    }

    void jump(pugi::xml_node measure, const RepeatTextRow& row, int target) {
        pugi::xml_node direction = Add(measure, "direction");
        direction.append_attribute("placement") = "above";
        std::string words = row.words;
        if (row.number == 5 || row.number == 10) words += " " + std::to_string(target);
        Add(Add(direction, "direction-type"), "words", words);
        pugi::xml_node sound = Add(direction, "sound");
        // The sound attribute tells a player what the words mean. Number 10 matches none of the
        // cases, so its empty sound element is taken out again.
        if (row.number == kRepeatDcFine || row.number == kRepeatDcCoda)
            sound.append_attribute("dacapo") = "yes";
        else if (row.number == kRepeatDsFine || row.number == kRepeatDsCoda || row.number == 5)
            sound.append_attribute("dalsegno") = "segno";
        else if (row.number == kRepeatToCoda)
            sound.append_attribute("tocoda") = "coda";
        else if (row.number == kRepeatFine)
            sound.append_attribute("fine") = "yes";
        else
            direction.remove_child(sound);
    }

    void expression(pugi::xml_node measure, uint16_t definition, size_t staffNumber,
                    bool numbered = false) {
        auto found = texts_.find(definition);
        if (found == texts_.end()) return;
        const std::string& text = *found->second;
        // In UTF-8 a glyph above 127 takes two or more bytes. As CP1252 it is one byte, which can
        // be compared with the glyph table.
        std::string bytes = zhost::Utf8ToCp1252(text);
        pugi::xml_node direction = Add(measure, "direction");
        direction.append_attribute("placement") = "below";
        pugi::xml_node type = Add(direction, "direction-type");
        const DynamicRow* row = nullptr;
        // A single character may be a dynamic. The score's own meaning for the definition goes
        // first, and the glyph table is asked when there is none; whatever isn't a dynamic is
        // written as words.
        if (bytes.size() == 1) {
            auto meant = meanings_.dynamics.find(definition);
            row = meant != meanings_.dynamics.end() ? meant->second : DynamicOfGlyph(bytes[0]);
        }
        if (row != nullptr)
            Add(Add(type, "dynamics"), row->name);
        else
            Add(type, "words", text);
        if (numbered) Add(direction, "staff", (long long)staffNumber);
    }

    // Takes the chord name apart from both ends. With b7b5/Eb on root A, the leading b lowers the
    // root, the part after the slash is the bass E lowered, 7 is dominant, and b5 becomes a degree
    // of value 5 and alter -1. The root must be 0 to 6, which staffMeasure checks, as it indexes
    // kChordRoots.
    void harmony(pugi::xml_node measure, const HostEntry& e, size_t staffNumber, bool numbered) {
        pugi::xml_node h = Add(measure, "harmony");
        pugi::xml_node root = Add(h, "root");
        Add(root, "root-step", std::string(1, kChordRoots[e.chordRoot]));
        std::string suffix = e.chordSuffix;
        if (!suffix.empty() && (suffix[0] == '#' || suffix[0] == 'b')) {
            Add(root, "root-alter", suffix[0] == '#' ? 1 : -1);
            suffix.erase(0, 1);
        }
        std::string bass;
        size_t slash = suffix.find('/');
        if (slash != std::string::npos) {
            bass = suffix.substr(slash + 1);
            suffix.resize(slash);
        }
        size_t used = 0;
        const ChordKindRow& kind = KindOfSuffix(suffix, &used);
        pugi::xml_node k = Add(h, "kind", kind.kind);
        std::vector<Degree> degrees;
        // A remainder that isn't a run of degrees has no element of its own, so the suffix goes
        // along as the kind's display text.
        if (used != suffix.size() && !Degrees(suffix.substr(used), &degrees))
            k.append_attribute("text") = zhost::XmlText(suffix).c_str();
        if (!bass.empty() && LetterOfStep(bass[0]) >= 0) {
            pugi::xml_node b = Add(h, "bass");
            Add(b, "bass-step", std::string(1, bass[0]));
            if (bass.size() > 1 && (bass[1] == '#' || bass[1] == 'b'))
                Add(b, "bass-alter", bass[1] == '#' ? 1 : -1);
        }
        for (const Degree& d : degrees) {
            pugi::xml_node degree = Add(h, "degree");
            Add(degree, "degree-value", d.value);
            Add(degree, "degree-alter", d.alter);
            Add(degree, "degree-type", d.type);
        }
        if (numbered) Add(h, "staff", (long long)staffNumber);
    }

    struct Degree {
        int value = 0, alter = 0;
        const char* type = "alter";
    };

    // The rest of a chord suffix as MusicXML degrees: "add9", "b5", "#11", "no3" in a row, as
    // the reader spells them; false when the rest is something else.
    static bool Degrees(const std::string& text, std::vector<Degree>* out) {
        size_t at = 0;
        // Each round reads an optional prefix, an optional sign and the digits: add9b5 gives 9 as
        // add, then 5 as alter with -1.
        while (at < text.size()) {
            Degree d;
            if (text.compare(at, 3, "add") == 0)
                d.type = "add", at += 3;
            else if (text.compare(at, 2, "no") == 0)
                d.type = "subtract", at += 2;
            if (at < text.size() && (text[at] == '#' || text[at] == 'b'))
                d.alter = text[at++] == '#' ? 1 : -1;
            size_t digits = at;
            while (at < text.size() && isdigit((unsigned char)text[at]))
                d.value = d.value * 10 + (text[at++] - '0');
            // A round without digits fails. The test also ends the loop on unknown text, at which
            // it would otherwise stand still.
            if (at == digits || d.value > 99) return false;
            out->push_back(d);
        }
        return !out->empty();
    }

    // Writes the layers one after another, each from the start of the measure, and leaves the
    // cursor where the staff's writing ended.
    void staffMeasure(pugi::xml_node measure, const Part& part, size_t s, size_t m,
                      int64_t* cursor) {
        size_t hostStaff = part.first + s;
        const HostStaffMeasure& sm = score_.staves[hostStaff].measures[m];
        const HostMeasure& hm = score_.measures[m];
        bool numbered = part.count > 1;
        int64_t measureLength = divisionsOf(Rational((int64_t)hm.beats * hm.beatDuration, 1024));
        // Set once a layer has been written. Clef changes belong to the staff, so the first layer
        // with entries places them and later ones leave them alone.
        bool any = false;
        // Starts at 1 because attributes has already dealt with clef 0.
        size_t clefAt = 1;  // the next clef change of the measure
        for (int l = 0; l < kHostLayers; ++l) {
            const auto& entries = sm.layers[l];
            if (entries.empty()) continue;
            const auto& timings = timings_[hostStaff][m][l];
            // Each layer starts again at the beginning, so the time already written is taken back
            // first.
            if (*cursor > 0) Add(Add(measure, "backup"), "duration", *cursor);
            *cursor = 0;
            // Numbered across the part, so voices of different staves don't share a number.
            int voice = (int)s * kHostLayers + l + 1;
            // A lone visible rest of 4096 stands for the whole measure whatever the time
            // signature: in 3/4 it is written with the length of three quarters, not four.
            bool measureRest =
                entries.size() == 1 &&
                !(entries[0].flags & (ENTRY_FLAG_NOTE | ENTRY_FLAG_HIDDEN | ENTRY_FLAG_GRACE)) &&
                !entries[0].hasTuplet && entries[0].duration == 4096;
            Rational onset;
            for (size_t i = 0; i < entries.size(); ++i) {
                const HostEntry& e = entries[i];
                const Timing& t = timings[i];
                // Compares exact onsets. A change that falls between two entries stops the
                // advance, and clefsAtTheirTime places it and those after it.
                while (!any && clefAt < sm.clefs.size() &&
                       onset.units() == sm.clefs[clefAt].position) {
                    pugi::xml_node attributes = Add(measure, "attributes");
                    clef(attributes, part, s, numbered, sm.clefs[clefAt].clef);
                    ++clefAt;
                }
                int64_t length = measureRest ? measureLength : divisionsOf(t.length);
                // A hidden rest is pure spacing: forward moves the time and nothing is drawn.
                // Hidden notes go to entry, which marks them as not printed.
                if ((e.flags & ENTRY_FLAG_HIDDEN) &&
                    !(e.flags & (ENTRY_FLAG_NOTE | ENTRY_FLAG_GRACE))) {
                    pugi::xml_node forward = Add(measure, "forward");
                    Add(forward, "duration", length);
                    Add(forward, "voice", voice);
                    if (numbered) Add(forward, "staff", (long long)(s + 1));
                } else {
                    // Directions and chord symbols apply at the current position, so they have to
                    // come before the note.
                    for (uint16_t definition : e.expressions)
                        expression(measure, definition, s + 1, numbered);
                    if (e.chordRoot >= 0 && e.chordRoot < 7) harmony(measure, e, s + 1, numbered);
                    entry(measure, e, t, {hostStaff, m, l, i}, voice, numbered ? (int)s + 1 : 0, hm,
                          measureRest ? length : -1);
                }
                *cursor += length;
                onset = onset + t.length;
            }
            any = true;
        }
        if (!any) emptyStaffMeasure(measure, s, numbered, measureLength, cursor);
        clefsAtTheirTime(measure, part, s, numbered, sm, clefAt, cursor);
    }

    // A staff measure without entries is one whole-measure rest.
    void emptyStaffMeasure(pugi::xml_node measure, size_t s, bool numbered, int64_t measureLength,
                           int64_t* cursor) {
        if (*cursor > 0) Add(Add(measure, "backup"), "duration", *cursor);
        pugi::xml_node note = Add(measure, "note");
        Add(note, "rest").append_attribute("measure") = "yes";
        Add(note, "duration", measureLength);
        Add(note, "voice", (long long)(s * kHostLayers + 1));
        if (numbered) Add(note, "staff", (long long)(s + 1));
        *cursor = measureLength;
    }

    // The clef changes of a staff measure left after its notes (from `clefAt` on), each at
    // its time, reached with backup or forward.
    void clefsAtTheirTime(pugi::xml_node measure, const Part& part, size_t s, bool numbered,
                          const HostStaffMeasure& sm, size_t clefAt, int64_t* cursor) {
        for (; clefAt < sm.clefs.size(); ++clefAt) {
            // With 6 divisions, a change at 2048 belongs at 12. From a cursor of 24 that takes a
            // backup of 12, from 6 a forward of 6.
            int64_t at = divisionsOf(Rational(sm.clefs[clefAt].position, 1024));
            if (at < *cursor) Add(Add(measure, "backup"), "duration", *cursor - at);
            if (at > *cursor) Add(Add(measure, "forward"), "duration", at - *cursor);
            *cursor = at;
            clef(Add(measure, "attributes"), part, s, numbered, sm.clefs[clefAt].clef);
        }
    }

    // One <note> per note of the entry (a rest is one). Long on purpose: the schema fixes the
    // order of a note's children, and written in one run, top to bottom, that order can be
    // checked against the schema at a glance.
    void entry(pugi::xml_node measure, const HostEntry& e, const Timing& t,
               const std::tuple<size_t, size_t, int, size_t>& where, int voice, int staffNumber,
               const HostMeasure& hm, int64_t measureRest) {
        bool grace = (e.flags & ENTRY_FLAG_GRACE) != 0;
        // An entry flagged as a note but without notes is written as a rest, which keeps its time.
        bool rest = !(e.flags & ENTRY_FLAG_NOTE) || e.notes.empty();
        int base = 0, dots = 0;
        // On failure base and dots stay 0, and the note gets type quarter without dots; its
        // duration still comes from the real length.
        bool valued = SplitUnits(e.duration, &base, &dots);
        int fifths = (int8_t)(hm.key & 0xFF);
        int mode = (hm.key >> 8) & 0xFF;
        if (hm.key < 0 || hm.key >= 0x4000 || mode > 1) fifths = 0, mode = 0;
        int tonic = TonicLetter(fifths, mode == 1);
        size_t count = rest ? 1 : e.notes.size();
        auto slur = slurs_.find(
            {std::get<0>(where), std::get<1>(where), std::get<2>(where), std::get<3>(where)});
        for (size_t i = 0; i < count; ++i) {
            pugi::xml_node note = Add(measure, "note");
            if (e.flags & ENTRY_FLAG_HIDDEN) note.append_attribute("print-object") = "no";
            if (grace) {
                pugi::xml_node g = Add(note, "grace");
                if (e.marks & ENTRY_MARK_GRACE_SLASH) g.append_attribute("slash") = "yes";
            }
            // Notes after the first carry chord, so they sound together and don't advance the time
            // again.
            if (i > 0) Add(note, "chord");
            const HostNote* n = rest ? nullptr : &e.notes[i];
            if (rest) {
                pugi::xml_node r = Add(note, "rest");
                if (measureRest >= 0) r.append_attribute("measure") = "yes";
            } else {
                // Displacement counts scale steps from the tonic of the key, with step 0 at middle
                // C. In D major, tonic 1, a displacement of -2 gives step -1, letter 6 and octave
                // 4 + (-1 - 6) / 7 = 3, so B3. The double remainder keeps the letter within 0 to 6
                // for negative steps.
                int step = n->displacement + tonic;
                int letter = ((step % 7) + 7) % 7;
                int octave = 4 + (step - letter) / 7;
                // The host's alteration is relative to the key: F in D major with 0 is F sharp,
                // and with -1 it is F natural.
                int alter = n->alteration + KeyAlteration(fifths, letter);
                pugi::xml_node pitch = Add(note, "pitch");
                Add(pitch, "step", std::string(1, kStepLetters[letter]));
                if (alter != 0) Add(pitch, "alter", alter);
                Add(pitch, "octave", octave);
            }
            if (!grace)
                Add(note, "duration", measureRest >= 0 ? measureRest : divisionsOf(t.length));
            if (n && (n->flags & NOTE_FLAG_TIE_END))
                Add(note, "tie").append_attribute("type") = "stop";
            if (n && (n->flags & NOTE_FLAG_TIE_START))
                Add(note, "tie").append_attribute("type") = "start";
            Add(note, "voice", voice);
            if (measureRest < 0) {
                Add(note, "type", valued ? TypeOfUnits(base) : "quarter");
                for (int d = 0; d < dots; ++d) Add(note, "dot");
            }
            if (n && (n->flags & NOTE_FLAG_ACC_SHOWN)) {
                // The accidental names the sounding pitch, not the difference from the key, so F
                // natural in D major shows a natural.
                int step = n->displacement + tonic;
                int letter = ((step % 7) + 7) % 7;
                pugi::xml_node acc =
                    Add(note, "accidental",
                        AccidentalName(n->alteration + KeyAlteration(fifths, letter)));
                if (n->flags & NOTE_FLAG_ACC_PARENTHESES)
                    acc.append_attribute("parentheses") = "yes";
            }
            if (t.actual != t.normal && !grace) {
                pugi::xml_node tm = Add(note, "time-modification");
                Add(tm, "actual-notes", t.actual);
                Add(tm, "normal-notes", t.normal);
            }
            // A stem the host chose is left to the reader of the file to choose again.
            if (!rest && !e.stemFree && (e.flags & (ENTRY_FLAG_STEM_FROZEN | ENTRY_FLAG_STEM_UP)))
                Add(note, "stem", (e.flags & ENTRY_FLAG_STEM_UP) ? "up" : "down");
            if (n && n->glyph != 0) {
                const NoteheadRow* head = NoteheadOfGlyph(n->glyph);
                if (head != nullptr) Add(note, "notehead", head->name);
            }
            // Only the staff changes for a crossing note; its voice remains that of its home
            // staff.
            if (staffNumber > 0) Add(note, "staff", drawnStaff(e, n, staffNumber));
            // Slurs belong to the entry, so the first note of a chord carries them. A part with
            // one staff passes 0, which is raised to slur number 1.
            notations(note, e, t, n, i == 0,
                      i == 0 && slur != slurs_.end() ? slur->second : nullptr,
                      std::max(staffNumber, 1));
            if (i == 0) lyrics(note, e);
        }
    }

    // A note marked as crossing is drawn on the staff above or below its own.
    int drawnStaff(const HostEntry& e, const HostNote* n, int staffNumber) const {
        if (n == nullptr || !(n->flags & NOTE_FLAG_CROSS_STAFF)) return staffNumber;
        int drawn = staffNumber + ((e.flags & ENTRY_FLAG_CROSS_STAFF_DOWN) ? 1
                                   : (e.flags & ENTRY_FLAG_CROSS_STAFF_UP) ? -1
                                                                           : 0);
        // Held inside the part: a note crossing down from the lowest staff stays there.
        return std::max(1, std::min(drawn, (int)partStaves_));
    }

    // Slurs are numbered by staff: the marks of one staff never overlap, those of two staves
    // of a part may.
    void notations(pugi::xml_node note, const HostEntry& e, const Timing& t, const HostNote* n,
                   bool first, const char* slur, int slurNumber) {
        pugi::xml_node notations;
        // Creates the element at first use, so a note without marks doesn't get an empty one.
        auto get = [&]() {
            if (!notations) notations = Add(note, "notations");
            return notations;
        };
        if (n && (n->flags & NOTE_FLAG_TIE_END))
            Add(get(), "tied").append_attribute("type") = "stop";
        if (n && (n->flags & NOTE_FLAG_TIE_START))
            Add(get(), "tied").append_attribute("type") = "start";
        // Ties belong to single notes; what follows belongs to the entry and goes on its first
        // note.
        if (!first) return;
        if (slur != nullptr) {
            pugi::xml_node s = Add(get(), "slur");
            s.append_attribute("type") = slur;
            s.append_attribute("number") = slurNumber;
        }
        if (t.tupletStart) {
            pugi::xml_node tp = Add(get(), "tuplet");
            tp.append_attribute("type") = "start";
            if (e.tuplet.flags & TUPLET_FLAG_LINE) tp.append_attribute("bracket") = "yes";
            if (e.tuplet.flags & TUPLET_FLAG_BELOW)
                tp.append_attribute("placement") = "below";
            else if (e.tuplet.flags & TUPLET_FLAG_ABOVE)
                tp.append_attribute("placement") = "above";
            if (!(e.tuplet.flags & TUPLET_FLAG_NUMBER_SHOWN))
                tp.append_attribute("show-number") = "none";
        }
        if (t.tupletStop) Add(get(), "tuplet").append_attribute("type") = "stop";
        std::map<MarkGroup, pugi::xml_node> groups;
        static const std::pair<MarkGroup, const char*> kGroupNames[] = {
            {MarkGroup::Articulations, "articulations"},
            {MarkGroup::Ornaments, "ornaments"},
            {MarkGroup::Technical, "technical"}};
        for (uint16_t number : e.articulations) {
            // The number is looked up in the score's meanings and not in the static table; a mark
            // without a meaning is left out.
            auto meant = meanings_.articulations.find(number);
            const ArticulationRow* row =
                meant != meanings_.articulations.end() ? meant->second : nullptr;
            if (row == nullptr) continue;
            if (row->group == MarkGroup::Notations) {
                pugi::xml_node mark = Add(get(), row->element);
                if (std::string(row->element) == "arpeggiate")
                    mark.append_attribute("direction") = "up";
                continue;
            }
            // A reference into the map, so the container created below is found again by the next
            // mark of the group.
            pugi::xml_node& group = groups[row->group];
            for (const auto& g : kGroupNames)
                if (!group && g.first == row->group) group = Add(get(), g.second);
            pugi::xml_node mark = Add(group, row->element);
            // A tremolo names its strokes and its type; the host's mark is the single one of
            // three strokes.
            if (std::string(row->element) == "tremolo") {
                mark.append_attribute("type") = "single";
                mark.text().set(kTremoloStrokes);
            }
        }
    }

    void lyrics(pugi::xml_node note, const HostEntry& e) {
        for (size_t i = 0; i < e.lyrics.size(); ++i) {
            auto found = verses_.find(e.lyrics[i].verse);
            if (found == verses_.end()) continue;
            const HostVerse& v = *found->second;
            // Syllables count from 1; 0 becomes -1 and is skipped, as are numbers beyond the verse
            // and empty syllables.
            int index = e.lyrics[i].syllable - 1;
            if (index < 0 || index >= (int)v.syllables.size() || v.syllables[index].empty())
                continue;
            // hyphenAfter is read with the syllable's index, so it must be as long as the list of
            // syllables. The hyphens on both sides decide: in A-men the first syllable is begin
            // and the second end, and one with hyphens on both sides is middle.
            bool after = v.hyphenAfter[index];
            bool from = index > 0 && v.hyphenAfter[index - 1];
            pugi::xml_node lyric = Add(note, "lyric");
            lyric.append_attribute("number") = (unsigned)(i + 1);
            Add(lyric, "syllabic", after ? (from ? "middle" : "begin") : (from ? "end" : "single"));
            Add(lyric, "text", v.syllables[index]);
        }
    }

    const HostScore& score_;
    const SymbolMeanings& meanings_;
    std::vector<Part> parts_;
    std::map<uint16_t, const HostVerse*> verses_;
    std::map<uint16_t, const std::string*> texts_;
    // By staff, measure, layer and entry, parallel to the score's own lists.
    std::vector<std::vector<std::array<std::vector<Timing>, kHostLayers>>> timings_;
    std::map<std::tuple<size_t, size_t, int, size_t>, const char*> slurs_;
    int64_t divisions_ = 1;
    bool pickup_ = false;
    size_t partStaves_ = 1;  // of the part being written
};

}  // namespace

// The Writer is a temporary that lives through the call to write, so the score and meanings need
// to last no longer than this call. Whatever the document held before is discarded.
void WriteMusicXml(const HostScore& score, pugi::xml_document* doc,
                   const SymbolMeanings& meanings) {
    doc->reset();
    Writer(score, meanings).write(doc);
}

}  // namespace zmusicxml
