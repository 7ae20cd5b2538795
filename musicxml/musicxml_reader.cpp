#include "musicxml/musicxml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <array>

#include "host/entry_records.h"
#include "musicxml/held_text.h"
#include "musicxml/musicxml_tables.h"
#include "musicxml/rational.h"
#include "platform/cp1252.h"
#include "platform/stand_in_records.h"

namespace zmusicxml {

namespace {

const size_t kMaxVerseBytes = 3800;  // the exporter reads a verse's first 4095 bytes
const int kMaxLayerEntries = 4096;   // entries in one layer of one measure
const int64_t kMaxGapUnits = 16 * 4096;
const int kMaxChordNotes = ENTRY_MAX_NOTES;
// The host numbers definitions and verses with 16 bits; the last number is never handed out.
const uint16_t kNoMoreNumbers = 0xFFFF;

// Where an entry lies: host staff, measure and layer (all 0-based) and its place in the layer.
struct EntryRef {
    int staff = -1, measure = 0, layer = 0, index = 0;
    bool valid() const { return staff >= 0; }
    bool operator<(const EntryRef& o) const {
        return std::tie(measure, layer, index) < std::tie(o.measure, o.layer, o.index);
    }
    bool operator==(const EntryRef& o) const {
        return staff == o.staff && measure == o.measure && layer == o.layer && index == o.index;
    }
};

struct Slur {
    EntryRef start, stop;
};

// The running state of one layer within the measure being read.
struct LayerWork {
    Rational end;                  // where the layer's last entry ends
    std::vector<Rational> onsets;  // of the layer's entries, in order
    bool tupletOpen = false;
    int64_t tupletLeft = 0;  // written units the open tuplet still spans
    Rational rounding;       // units that rounded durations left out (+) or added (-)
};

struct PendingMark {
    Rational time;
    pugi::xml_node node;
};

std::string Trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// "3+2" reads as 5; a number that is not one reads as 0.
int SumOfBeats(const std::string& text) {
    int sum = 0;
    size_t at = 0;
    while (at < text.size()) {
        char* end = nullptr;
        long part = strtol(text.c_str() + at, &end, 10);
        if (end == text.c_str() + at) return 0;
        if (part < 0 || part > 32767) return 0;
        sum += (int)part;
        if (sum > 32767) return 0;
        at = (size_t)(end - text.c_str());
        while (at < text.size() && (text[at] == '+' || text[at] == ' ')) ++at;
    }
    return sum;
}

// The voice labels of a staff in layer order: numbers by value, other labels after them.
bool VoiceBefore(const std::string& a, const std::string& b) {
    char* ea = nullptr;
    char* eb = nullptr;
    long na = strtol(a.c_str(), &ea, 10), nb = strtol(b.c_str(), &eb, 10);
    bool numA = !a.empty() && *ea == '\0', numB = !b.empty() && *eb == '\0';
    if (numA != numB) return numA;
    if (numA && na != nb) return na < nb;
    return a < b;
}

class Reader;

class PartReader {
public:
    PartReader(Reader& reader, pugi::xml_node part, int partIndex, int firstStaff, int staves);
    bool read();

private:
    void mapHomeStaves();
    void mapLayers(pugi::xml_node measure, int mi);
    void noteCrossings(int mi);
    void encodePitches(int mi);
    bool measure(pugi::xml_node measure, int mi);
    bool attributes(pugi::xml_node node, int mi);
    bool note(pugi::xml_node node, int mi);
    void barline(pugi::xml_node node, int mi);
    void direction(const PendingMark& mark, int mi);
    void harmony(const PendingMark& mark, int mi);
    void finishClefs(int mi);
    void finishSlurs();
    bool duration(pugi::xml_node node, Rational* out, int mi);
    int hostStaffOf(pugi::xml_node node, int mi);
    void fillGap(int staff, int layer, int mi, const Rational& to);
    HostEntry* entry(const EntryRef& ref);
    // The entry a direction at `time` on a staff hangs on; invalid when the staff has none.
    EntryRef entryAt(int staff, int mi, const Rational& time, bool orLast);
    void pitch(pugi::xml_node node, int mi, HostNote* note);
    void notations(pugi::xml_node node, int mi, const EntryRef& ref, HostEntry* e, HostNote* n);
    void lyrics(pugi::xml_node node, int mi, const EntryRef& ref, HostEntry* e);
    void tuplet(pugi::xml_node node, int mi, LayerWork& work, HostEntry* e, int base);
    // Written units as one value or a tied chain of values; empty when less than the shortest.
    std::vector<int> chainOf(int64_t units) const;

    Reader& r_;
    pugi::xml_node part_;
    int partIndex_, firstStaff_, staves_;
    // The layers of the measure being read: (staff 1.., voice) -> layer 0..3, or -1 past four.
    std::map<std::pair<int, std::string>, int> layers_;
    std::vector<std::array<std::string, kHostLayers>> layerVoice_;  // per staff of the part
    std::set<std::pair<int, std::string>> measureRestOnly_;  // voices with only a measure rest
    std::map<std::pair<int, std::string>, int> crossing_;  // tied or slurred into the next measure
    std::set<std::pair<int, int>> tiedOver_;               // (staff 1.., layer) tied over it
    std::map<const void*, int> tupletStaff_;  // notes drawn off the staff of their tuplet
    std::map<std::string, int> homeStaff_;   // voice -> the staff most of it is on
    std::vector<EntryRef> chain_;            // the entries of the last note's tied chain
    int lastForwardRepeat_ = 0;              // 1-based measure of the part's last forward repeat
    bool inEnding_ = false;
    int16_t nextKey_ = -1;  // a key change inside the measure, for the next one
    Rational keyChangeAt_;
    Rational divisions_{1};
    bool haveDivisions_ = false;
    Rational t_;
    std::vector<LayerWork> work_;                                        // staves_ x kHostLayers
    std::vector<std::vector<std::pair<Rational, int16_t>>> clefEvents_;  // per staff of the part
    std::vector<int16_t> carriedClef_;
    EntryRef last_;
    Rational lastOnset_;
    int lastStaffNumber_ = 1;
    std::vector<std::map<std::string, EntryRef>> openSlurs_;  // per staff of the part, by number
    std::vector<Slur> slurs_;
    bool transposeReported_ = false;
};

class Reader {
public:
    Reader(HostScore& score, LostReport& lost) : score_(score), lost_(lost) {}

    bool read(const pugi::xml_document& doc, std::string* error) {
        pugi::xml_node root = doc.document_element();
        std::vector<pugi::xml_node> parts;
        for (pugi::xml_node part : root.children("part")) parts.push_back(part);
        if (parts.empty()) return fail(error, "the score has no part");
        int measures = 0;
        std::vector<int> staves;
        for (pugi::xml_node part : parts) {
            int count = 0, most = 1;
            for (pugi::xml_node m : part.children("measure")) {
                ++count;
                for (pugi::xml_node a : m.children("attributes"))
                    most = std::max(most, a.child("staves").text().as_int(1));
            }
            if (most > kMaxStavesPerPart)
                return fail(error, "part " + std::string(part.attribute("id").value()) + " has " +
                                       std::to_string(most) + " staves; at most " +
                                       std::to_string(kMaxStavesPerPart) + " are read");
            measures = std::max(measures, count);
            staves.push_back(most);
        }
        if (measures == 0) return fail(error, "the score has no measure");
        if (measures > kMaxMeasures)
            return fail(error, "the score has " + std::to_string(measures) +
                                   " measures; the host holds at most " +
                                   std::to_string(kMaxMeasures));
        int total = 0;
        for (int s : staves) total += s;
        if (total > kMaxStaves)
            return fail(error, "the score has " + std::to_string(total) + " staves; at most " +
                                   std::to_string(kMaxStaves) + " are read");
        if ((int64_t)total * measures > kMaxStaffMeasures)
            return fail(error, "the score has " + std::to_string(total) + " staves of " +
                                   std::to_string(measures) + " measures, " +
                                   std::to_string((int64_t)total * measures) +
                                   " staff measures; at most " +
                                   std::to_string(kMaxStaffMeasures) + " are read");
        score_.measures.assign((size_t)measures, HostMeasure());
        std::map<std::string, pugi::xml_node> partList;
        for (pugi::xml_node sp : root.child("part-list").children("score-part"))
            partList[sp.attribute("id").value()] = sp;
        int first = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            pugi::xml_node info = partList[parts[p].attribute("id").value()];
            for (int s = 0; s < staves[p]; ++s) {
                HostStaff staff;
                staff.fullName = Trimmed(info.child_value("part-name"));
                staff.shortName = Trimmed(info.child_value("part-abbreviation"));
                staff.measures.assign((size_t)measures, HostStaffMeasure());
                score_.staves.push_back(std::move(staff));
            }
            score_.partStaves.push_back(staves[p]);
            PartReader reader(*this, parts[p], (int)p, first, staves[p]);
            if (!reader.read()) return fail(error, error_);
            first += staves[p];
        }
        finishRepeatTargets();
        keepPickup();
        credits(root);
        fitTexts();
        for (int m = 0; m < (int)score_.measures.size(); ++m)
            score_.sourceNumbers.push_back(SourceNumber(m));
        return true;
    }

    bool fail(std::string* error, const std::string& message) {
        *error = message;
        return false;
    }
    void setError(const std::string& message) { error_ = message; }
    void lost(const std::string& kind, int mi, int count = 1) {
        lost_.addInMeasure(kind, SourceNumber(mi), count);
    }
    int SourceNumber(int mi) const {
        return mi >= 0 && (size_t)mi < numbers_.size() ? numbers_[(size_t)mi] : mi + 1;
    }
    HostScore& score() { return score_; }

    // 0 when the host has no definition number left: the text is reported lost, never
    // written over an earlier definition.
    uint16_t textDefinition(const std::string& text, int mi) {
        auto found = texts_.find(text);
        if (found != texts_.end()) return found->second;
        if (nextText_ == kNoMoreNumbers) {
            lost("text expression past the host's " + std::to_string(kNoMoreNumbers) +
                     " definitions",
                 mi);
            return 0;
        }
        uint16_t number = nextText_++;
        texts_[text] = number;
        score_.textDefinitions.push_back({number, text});
        return number;
    }
    uint16_t dynamicDefinition(const DynamicRow& row) {
        if (!dynamics_.count(row.number)) {
            dynamics_.insert(row.number);
            score_.textDefinitions.push_back(
                {row.number, zhost::Cp1252ToUtf8(std::string(1, row.glyph))});
        }
        return row.number;
    }

    // The verse that takes the next syllable of lyric `number` on a staff; a new verse when
    // the current one grows past what the exporter reads. Null when the host has no verse
    // number left.
    HostVerse* verse(int staff, const std::string& number, size_t adding) {
        auto key = std::make_pair(staff, number);
        auto found = verseOf_.find(key);
        if (found != verseOf_.end()) {
            HostVerse& v = score_.verses[found->second];
            size_t bytes = 0;
            for (const std::string& s : v.syllables) bytes += s.size() + 1;
            if (bytes + adding < kMaxVerseBytes) return &v;
        }
        if (score_.verses.size() >= kNoMoreNumbers) return nullptr;
        HostVerse v;
        v.number = (uint16_t)(score_.verses.size() + 1);
        score_.verses.push_back(v);
        verseOf_[key] = score_.verses.size() - 1;
        return &score_.verses.back();
    }

    // The source's number of each measure, for the lost report: its `number` where that is
    // an integer (a pickup is often 0), else one more than the measure before.
    void measureNumber(int mi, pugi::xml_node measure) {
        if (numbers_.size() < score_.measures.size()) numbers_.resize(score_.measures.size(), 0);
        if (numbersSet_.size() < score_.measures.size())
            numbersSet_.resize(score_.measures.size(), false);
        if (numbersSet_[(size_t)mi]) return;
        std::string text = Trimmed(measure.attribute("number").value());
        char* end = nullptr;
        long value = strtol(text.c_str(), &end, 10);
        bool integer = !text.empty() && *end == '\0' && value >= 0 && value <= 32767;
        numbers_[(size_t)mi] = integer ? (int)value : (mi > 0 ? numbers_[(size_t)mi - 1] + 1 : 1);
        numbersSet_[(size_t)mi] = integer;
        if (mi == 0) implicitFirst_ = std::string(measure.attribute("implicit").value()) == "yes";
    }
    // How far the notes of a measure reach, over all parts.
    void measureEnd(int mi, const Rational& end) {
        if (ends_.size() < score_.measures.size()) ends_.resize(score_.measures.size());
        if (end > ends_[(size_t)mi]) ends_[(size_t)mi] = end;
    }

private:
    // A first measure shorter than its time is a pickup: the host's measure holds only beats
    // and a beat duration, so the pickup's time is its real length (the next measure keeps
    // the time signature).
    void keepPickup() {
        if (ends_.empty() || score_.measures.empty()) return;
        HostMeasure& first = score_.measures[0];
        bool exact = true;
        int64_t length = ends_[0].units(&exact);
        int64_t full = (int64_t)first.beats * first.beatDuration;
        if (!exact || length <= 0 || length >= full) return;
        int64_t beat = first.beatDuration;
        while (beat > 16 && length % beat != 0) beat /= 2;
        if (length % beat != 0 || length / beat > 32767) return;
        first.beats = (int16_t)(length / beat);
        first.beatDuration = (int16_t)beat;
    }

    // Every text as the host holds it; what it cannot hold is reported, character by
    // character, in the measure where a chord symbol holds it.
    void fitTexts() {
        std::map<std::string, int> unheld;
        auto report = [&](int measure) {
            for (const auto& [character, count] : unheld)
                lost_.addInMeasure("character the host cannot hold (shown as ?): " + character,
                                   measure, count);
            unheld.clear();
        };
        for (HostStaff& staff : score_.staves) {
            staff.fullName = HeldText(staff.fullName, true, &unheld);
            staff.shortName = HeldText(staff.shortName, true, &unheld);
            for (size_t m = 0; m < staff.measures.size(); ++m)
                for (auto& layer : staff.measures[m].layers)
                    for (HostEntry& e : layer) {
                        if (e.chordSuffix.empty()) continue;
                        e.chordSuffix = HeldText(e.chordSuffix, true, &unheld);
                        report(SourceNumber((int)m));
                    }
        }
        for (HostText& t : score_.textDefinitions) t.text = HeldText(t.text, false, &unheld);
        for (HostVerse& v : score_.verses)
            for (std::string& syllable : v.syllables) syllable = HeldText(syllable, false, &unheld);
        for (HostPageText& t : score_.pageTexts) t.text = HeldText(t.text, false, &unheld);
        report(-1);
    }

    // "To Coda" points at the coda sign after it.
    void finishRepeatTargets() {
        for (size_t m = 0; m < score_.measures.size(); ++m)
            for (HostRepeatText& text : score_.measures[m].repeatTexts) {
                if (text.number != kRepeatToCoda) continue;
                for (size_t c = m; c < score_.measures.size() && text.target == 0; ++c)
                    for (const HostRepeatText& other : score_.measures[c].repeatTexts)
                        if (other.number == kRepeatCoda) text.target = (int16_t)(c + 1);
            }
    }

    // Title, composer and the other credits become the host's page texts, each with its role.
    // A credit says its role by its credit-type, or by repeating the title or a creator; the
    // work's title and creators that no credit shows become page texts of page 1.
    void credits(pugi::xml_node root) {
        struct Known {
            std::string text;
            int role;
        };
        std::vector<Known> known;
        for (const char* title : {"work/work-title", "movement-title"}) {
            std::string text = Trimmed(root.first_element_by_path(title).text().get());
            if (!text.empty()) known.push_back({text, PAGE_TEXT_ROLE_TITLE});
        }
        pugi::xml_node identification = root.child("identification");
        for (pugi::xml_node creator : identification.children("creator")) {
            std::string text = Trimmed(creator.text().get());
            if (!text.empty()) known.push_back({text, CreditRole(creator.attribute("type").value())});
        }
        for (pugi::xml_node rights : identification.children("rights")) {
            std::string text = Trimmed(rights.text().get());
            if (!text.empty()) known.push_back({text, PAGE_TEXT_ROLE_RIGHTS});
        }
        std::vector<bool> shown(known.size(), false);
        for (pugi::xml_node credit : root.children("credit")) {
            std::string text;
            for (pugi::xml_node words : credit.children("credit-words")) {
                std::string part = Trimmed(words.text().get());
                if (part.empty()) continue;
                if (!text.empty()) text += " ";
                text += part;
            }
            if (!text.empty()) {
                int role = CreditRole(credit.child_value("credit-type"));
                for (size_t k = 0; k < known.size(); ++k) {
                    if (known[k].text != text) continue;
                    if (role == PAGE_TEXT_ROLE_OTHER) role = known[k].role;
                    shown[k] = true;
                }
                score_.pageTexts.push_back(
                    {(int16_t)std::max(1, std::min(32767, credit.attribute("page").as_int(1))),
                     text, role});
            }
            for (pugi::xml_node image : credit.children("credit-image")) {
                (void)image;
                lost_.add("credit image", 0);
            }
        }
        bool titled = false;
        for (const HostPageText& text : score_.pageTexts)
            titled = titled || text.role == PAGE_TEXT_ROLE_TITLE;
        for (size_t k = 0; k < known.size(); ++k) {
            if (shown[k] || (titled && known[k].role == PAGE_TEXT_ROLE_TITLE)) continue;
            score_.pageTexts.push_back({1, known[k].text, known[k].role});
            titled = titled || known[k].role == PAGE_TEXT_ROLE_TITLE;
        }
    }

    HostScore& score_;
    LostReport& lost_;
    std::string error_;
    std::map<std::string, uint16_t> texts_;
    std::set<uint16_t> dynamics_;
    uint16_t nextText_ = kFirstTextDefinition;
    std::map<std::pair<int, std::string>, size_t> verseOf_;
    std::vector<int> numbers_;
    std::vector<bool> numbersSet_;
    std::vector<Rational> ends_;
    bool implicitFirst_ = false;
};

PartReader::PartReader(Reader& reader, pugi::xml_node part, int partIndex, int firstStaff,
                       int staves)
    : r_(reader),
      part_(part),
      partIndex_(partIndex),
      firstStaff_(firstStaff),
      staves_(staves),
      layerVoice_((size_t)staves),
      work_((size_t)staves * kHostLayers),
      clefEvents_((size_t)staves),
      carriedClef_((size_t)staves, 0),
      openSlurs_((size_t)staves) {}

// A voice that is drawn on several staves is at home on the staff that holds most of its
// notes over the part.
void PartReader::mapHomeStaves() {
    std::map<std::string, std::map<int, int>> counts;
    for (pugi::xml_node m : part_.children("measure"))
        for (pugi::xml_node n : m.children("note")) {
            int staff = n.child("staff").text().as_int(1);
            if (staff < 1 || staff > staves_) continue;
            ++counts[n.child("voice") ? Trimmed(n.child_value("voice")) : "1"][staff];
        }
    for (auto& [voice, byStaff] : counts) {
        int best = 1, most = -1;
        for (auto& [staff, n] : byStaff)
            if (n > most) best = staff, most = n;
        homeStaff_[voice] = best;
    }
}

// The voices present in a measure of a staff take its layers in the order of their numbers,
// except that a voice tied or slurred over the barline keeps the layer it had (the host
// carries ties and slurs within a layer). The notes of a tuplet stay on the staff where
// it starts, in its voice, even those drawn on another staff.
void PartReader::mapLayers(pugi::xml_node measure, int mi) {
    layers_.clear();
    measureRestOnly_.clear();
    tupletStaff_.clear();
    std::map<int, std::vector<std::string>> voices;
    std::map<std::string, int> openTuplet;  // voice -> staff of its open tuplet
    std::set<std::pair<int, std::string>> sounding, tieStops;
    for (pugi::xml_node n : measure.children("note")) {
        int staff = n.child("staff").text().as_int(1);
        if (staff < 1 || staff > staves_) continue;
        std::string voice = n.child("voice") ? Trimmed(n.child_value("voice")) : "1";
        for (pugi::xml_node tie : n.children("tie"))
            if (std::string(tie.attribute("type").value()) == "stop") tieStops.insert({staff, voice});
        bool start = false, stop = false;
        for (pugi::xml_node notations : n.children("notations")) {
            for (pugi::xml_node t : notations.children("tuplet")) {
                std::string type = t.attribute("type").value();
                start = start || type == "start";
                stop = stop || type == "stop";
            }
            for (pugi::xml_node tied : notations.children("tied"))
                if (std::string(tied.attribute("type").value()) == "stop")
                    tieStops.insert({staff, voice});
        }
        if (n.child("chord")) continue;  // a chord note goes with its chord
        auto open = openTuplet.find(voice);
        if (open != openTuplet.end() && open->second != staff) {
            tupletStaff_[n.internal_object()] = open->second;
            staff = open->second;
        } else if (start && n.child("time-modification")) {
            openTuplet[voice] = staff;
        }
        if (stop) openTuplet.erase(voice);
        auto& list = voices[staff];
        if (std::find(list.begin(), list.end(), voice) == list.end()) list.push_back(voice);
        bool measureRest = n.child("rest") && !n.child("type") && !n.child("grace");
        if (!measureRest) sounding.insert({staff, voice});
    }
    for (auto& [staff, list] : voices)
        for (const std::string& voice : list)
            if (!sounding.count({staff, voice})) measureRestOnly_.insert({staff, voice});
    for (auto& names : layerVoice_) names.fill(std::string());
    for (auto& [staff, list] : voices) {
        std::sort(list.begin(), list.end(), VoiceBefore);
        bool taken[kHostLayers] = {false, false, false, false};
        for (const std::string& voice : list) {
            auto kept = crossing_.find({staff, voice});
            if (kept == crossing_.end()) continue;
            layers_[{staff, voice}] = kept->second;
            taken[kept->second] = true;
        }
        for (const std::string& voice : list) {
            if (layers_.count({staff, voice})) continue;
            int layer = 0;
            while (layer < kHostLayers && taken[layer]) ++layer;
            layers_[{staff, voice}] = layer < kHostLayers ? layer : -1;
            if (layer < kHostLayers) taken[layer] = true;
        }
        for (const std::string& voice : list) {
            int layer = layers_[{staff, voice}];
            if (layer >= 0) layerVoice_[(size_t)staff - 1][(size_t)layer] = voice;
        }
    }
    // A tie over the barline holds in the host when the voice that now has its layer ends it.
    for (const auto& [staff, layer] : tiedOver_) {
        const std::string& voice = layerVoice_[(size_t)staff - 1][(size_t)layer];
        if (voice.empty() || !tieStops.count({staff, voice}))
            r_.lost("tie over the barline into another layer or staff (not carried through the "
                    "package)",
                    mi);
    }
}

// The voices whose last note in the measure is tied on, or that hold a slur still open.
void PartReader::noteCrossings(int mi) {
    crossing_.clear();
    tiedOver_.clear();
    for (int s = 0; s < staves_; ++s) {
        const HostStaffMeasure& sm = r_.score().staves[firstStaff_ + s].measures[mi];
        for (int layer = 0; layer < kHostLayers; ++layer) {
            const std::string& voice = layerVoice_[(size_t)s][(size_t)layer];
            if (voice.empty()) continue;
            for (auto e = sm.layers[layer].rbegin(); e != sm.layers[layer].rend(); ++e) {
                if (e->flags & (ENTRY_FLAG_GRACE | ENTRY_FLAG_HIDDEN)) continue;
                for (const HostNote& n : e->notes)
                    if (n.flags & NOTE_FLAG_TIE_START) {
                        crossing_[{s + 1, voice}] = layer;
                        tiedOver_.insert({s + 1, layer});
                    }
                break;
            }
        }
        // A slur still open: the voice that now holds its first entry's layer keeps it.
        for (auto& [number, ref] : openSlurs_[(size_t)s]) {
            (void)number;
            const std::string& voice = layerVoice_[(size_t)s][(size_t)ref.layer];
            if (!voice.empty()) crossing_[{s + 1, voice}] = ref.layer;
        }
    }
}

// Pitches are read as steps from middle C and alterations from the natural, and encoded
// against the key the host holds for the measure once the measure is read: a key change
// placed with backup at the measure's start counts for every note of the measure.
void PartReader::encodePitches(int mi) {
    int16_t key = r_.score().measures[mi].key;
    int fifths = (int8_t)(key & 0xFF);
    int tonic = TonicLetter(fifths, ((key >> 8) & 0xFF) == 1);
    for (int s = 0; s < staves_; ++s)
        for (auto& layer : r_.score().staves[firstStaff_ + s].measures[mi].layers)
            for (HostEntry& e : layer)
                for (HostNote& n : e.notes) {
                    int letter = ((n.displacement % 7) + 7) % 7;
                    n.alteration = (int16_t)(n.alteration - KeyAlteration(fifths, letter));
                    n.displacement = (int16_t)(n.displacement - tonic);
                }
}

bool PartReader::read() {
    mapHomeStaves();
    int mi = 0;
    for (pugi::xml_node m : part_.children("measure")) {
        if (!measure(m, mi)) return false;
        ++mi;
    }
    HostScore& score = r_.score();
    for (; mi < (int)score.measures.size(); ++mi) {
        if (partIndex_ == 0 && mi > 0) {
            HostMeasure& here = score.measures[mi];
            const HostMeasure& before = score.measures[mi - 1];
            here.key = nextKey_ >= 0 ? nextKey_ : before.key;
            nextKey_ = -1;
            here.beats = before.beats;
            here.beatDuration = before.beatDuration;
        }
        for (int s = 0; s < staves_; ++s)
            score.staves[firstStaff_ + s].measures[mi].clefs = {{carriedClef_[s], 0}};
    }
    finishSlurs();
    return true;
}

bool PartReader::measure(pugi::xml_node node, int mi) {
    HostScore& score = r_.score();
    HostMeasure& m = score.measures[mi];
    if (partIndex_ == 0) {
        if (mi > 0) {
            const HostMeasure& before = score.measures[mi - 1];
            m.key = nextKey_ >= 0 ? nextKey_ : before.key;
            m.beats = before.beats;
            m.beatDuration = before.beatDuration;
        }
    }
    nextKey_ = -1;
    if (inEnding_) m.flags |= MEASURE_FLAG_ENDING;
    r_.measureNumber(mi, node);
    mapLayers(node, mi);
    t_ = Rational();
    lastOnset_ = Rational();
    last_ = EntryRef();
    chain_.clear();
    for (LayerWork& w : work_) w = LayerWork();
    for (auto& events : clefEvents_) events.clear();
    std::vector<PendingMark> directions, harmonies;
    for (pugi::xml_node child : node.children()) {
        std::string name = child.name();
        if (name == "attributes") {
            if (!attributes(child, mi)) return false;
        } else if (name == "note") {
            if (!note(child, mi)) return false;
        } else if (name == "backup" || name == "forward") {
            Rational d;
            if (!duration(child, &d, mi)) return false;
            t_ = name == "backup" ? t_ - d : t_ + d;
            if (t_ < Rational()) t_ = Rational();
        } else if (name == "direction") {
            directions.push_back({t_, child});
        } else if (name == "harmony") {
            harmonies.push_back({t_, child});
        } else if (name == "barline") {
            barline(child, mi);
        } else if (name == "figured-bass") {
            r_.lost("figured bass", mi);
        } else if (name == "sound") {
            if (child.attribute("tempo")) r_.lost("tempo (playback)", mi);
        }
        if (t_.overflow) {
            r_.setError("measure " + std::to_string(mi + 1) +
                        ": durations that cannot be added up exactly");
            return false;
        }
    }
    // A voice that stops before the measure's end is filled out with hidden rests, as a
    // notation program draws it; a measure shorter than its time (a pickup) stays short.
    Rational end;
    for (const LayerWork& w : work_)
        if (w.end > end) end = w.end;
    for (int s = 0; s < staves_; ++s)
        for (int layer = 0; layer < kHostLayers; ++layer)
            if (!r_.score().staves[firstStaff_ + s].measures[mi].layers[layer].empty())
                fillGap(s, layer, mi, end);
    for (const PendingMark& mark : directions) direction(mark, mi);
    for (const PendingMark& mark : harmonies) harmony(mark, mi);
    finishClefs(mi);
    encodePitches(mi);
    noteCrossings(mi);
    if (nextKey_ >= 0 && keyChangeAt_ < end)
        r_.lost("key change inside a measure (it stands from the next measure)", mi);
    r_.measureEnd(mi, end);
    return true;
}

bool PartReader::duration(pugi::xml_node node, Rational* out, int mi) {
    long long d = node.child("duration").text().as_llong(0);
    if (d < 0 || d > kMaxDuration) {
        r_.setError("measure " + std::to_string(mi + 1) + ": a duration of " + std::to_string(d) +
                    " is out of range");
        return false;
    }
    *out = Rational(d) / divisions_;
    return true;
}

bool PartReader::attributes(pugi::xml_node node, int mi) {
    HostScore& score = r_.score();
    HostMeasure& m = score.measures[mi];
    if (pugi::xml_node div = node.child("divisions")) {
        long long d = div.text().as_llong(0);
        if (d <= 0 || d > kMaxDivisions) {
            r_.setError("measure " + std::to_string(mi + 1) + ": divisions of " +
                        Trimmed(div.text().get()) + " cannot time the notes (1 to " +
                        std::to_string(kMaxDivisions) + " per quarter)");
            return false;
        }
        divisions_ = Rational(d);
        haveDivisions_ = true;
    }
    if (pugi::xml_node key = node.child("key")) {
        if (key.child("fifths")) {
            int fifths = key.child("fifths").text().as_int(0);
            if (fifths < -7 || fifths > 7) {
                r_.lost("key signature of more than seven sharps or flats", mi);
                fifths = std::max(-7, std::min(7, fifths));
            }
            std::string mode = Trimmed(key.child_value("mode"));
            if (!mode.empty() && mode != "major" && mode != "minor" && mode != "none")
                r_.lost("key mode " + mode + " (read as major)", mi);
            int16_t value = (int16_t)(((mode == "minor") ? 0x0100 : 0) | (uint8_t)(int8_t)fifths);
            if (t_ > Rational()) {
                // The host holds one key per measure: a change after its start stands from
                // the next measure (reported when notes follow it in this one).
                nextKey_ = value;
                keyChangeAt_ = t_;
            } else if (partIndex_ == 0) {
                m.key = value;
            } else if (m.key != value) {
                r_.lost("key signature that differs from the first part's", mi);
            }
        } else {
            r_.lost("key signature without fifths (non-traditional)", mi);
        }
    }
    if (pugi::xml_node time = node.child("time")) {
        if (time.child("senza-misura")) {
            r_.lost("time without measure (senza misura)", mi);
        } else {
            int beats = SumOfBeats(Trimmed(time.child_value("beats")));
            int type = time.child("beat-type").text().as_int(0);
            bool power = type > 0 && type <= 64 && (type & (type - 1)) == 0;
            int parts = 0;
            for (pugi::xml_node b : time.children("beats")) (void)b, ++parts;
            if (parts > 1) r_.lost("composite time signature (its first part kept)", mi);
            if (beats <= 0 || !power) {
                r_.lost("time signature the host cannot hold", mi);
            } else if (partIndex_ == 0) {
                m.beats = (int16_t)beats;
                m.beatDuration = (int16_t)(4096 / type);
            } else if (m.beats != beats || m.beatDuration != 4096 / type) {
                r_.lost("time signature that differs from the first part's", mi);
            }
        }
    }
    for (pugi::xml_node clef : node.children("clef")) {
        int number = clef.attribute("number").as_int(1);
        if (number < 1 || number > staves_) continue;
        std::string sign = Trimmed(clef.child_value("sign"));
        int host = ClefOfSign(sign, clef.child("line").text().as_int(0),
                              clef.child("clef-octave-change").text().as_int(0));
        if (host < 0) {
            r_.lost("clef the host has not (" + sign + " on line " +
                        Trimmed(clef.child_value("line")) + ", read as treble)",
                    mi);
            host = 0;
        }
        if (host == 4 || host == 12) score.staves[firstStaff_ + number - 1].percussion = true;
        clefEvents_[number - 1].push_back({t_, (int16_t)host});
    }
    for (pugi::xml_node details : node.children("staff-details")) {
        int number = details.attribute("number").as_int(1);
        if (number < 1 || number > staves_ || !details.child("staff-lines")) continue;
        int lines = details.child("staff-lines").text().as_int(5);
        HostStaff& staff = score.staves[firstStaff_ + number - 1];
        if (lines < 1 || lines > 16) {
            r_.lost("staff with " + std::to_string(lines) + " lines", mi);
        } else if (mi == 0 || staff.lines == lines) {
            staff.lines = lines;
        } else {
            r_.lost("change of the number of staff lines", mi);
        }
    }
    if (node.child("transpose") && !transposeReported_) {
        transposeReported_ = true;
        r_.lost("transposition of a part (written pitches kept)", mi);
    }
    for (pugi::xml_node style : node.children("measure-style"))
        if (style.child("slash") || style.child("beat-repeat") || style.child("measure-repeat"))
            r_.lost("repeat or slash notation of a measure style", mi);
    return true;
}

int PartReader::hostStaffOf(pugi::xml_node node, int mi) {
    int staff = node.child("staff").text().as_int(1);
    if (staff < 1 || staff > staves_) {
        r_.lost("note or direction on a staff its part has not", mi);
        return -1;
    }
    return staff;
}

HostEntry* PartReader::entry(const EntryRef& ref) {
    if (!ref.valid()) return nullptr;
    auto& layer = r_.score().staves[ref.staff].measures[ref.measure].layers[ref.layer];
    return ref.index < (int)layer.size() ? &layer[ref.index] : nullptr;
}

// Hidden rests fill the time a voice leaves out, so that the host's positions (the sum of
// the durations before an entry) put every note at its time. What rounded durations left
// out is filled with them too.
void PartReader::fillGap(int staff, int layer, int mi, const Rational& to) {
    LayerWork& work = work_[(size_t)staff * kHostLayers + layer];
    if (to < work.end || (to == work.end && work.rounding < Rational(16))) return;
    Rational gap = (to - work.end) * Rational(1024) + work.rounding;
    int64_t units = gap.num / std::max<int64_t>(1, gap.den);
    bool rounded = work.rounding != Rational();
    if (units < 0) units = 0;
    if (rounded) units -= units % 16;
    if (!rounded && Rational(units) != gap)
        r_.lost("gap in a voice that no rest fills exactly", mi);
    if (units > kMaxGapUnits) {
        r_.lost("gap in a voice longer than sixteen whole notes", mi);
        units = kMaxGapUnits;
    }
    work.rounding = rounded ? gap - Rational(units) : Rational();
    auto& entries = r_.score().staves[firstStaff_ + staff].measures[mi].layers[layer];
    Rational at = work.end;
    while (units > 0 && (int)entries.size() < kMaxLayerEntries) {
        int value = 0;
        for (size_t i = 0; i < kNoteTypeCount && value == 0; ++i)
            if (kNoteTypes[i].units <= units) value = kNoteTypes[i].units;
        if (value == 0) break;  // less than the shortest value
        HostEntry rest;
        rest.duration = (int16_t)value;
        rest.flags = ENTRY_FLAG_HIDDEN;
        entries.push_back(rest);
        work.onsets.push_back(at);
        at = at + Rational(value, 1024);
        units -= value;
    }
    if (to > work.end) work.end = to;
}

// The steps from middle C and the alteration from the natural; encodePitches puts them
// against the key once the measure is read.
void PartReader::pitch(pugi::xml_node node, int mi, HostNote* note) {
    pugi::xml_node p = node.child("pitch");
    std::string stepName = "step", octaveName = "octave";
    if (!p) {
        p = node.child("unpitched");
        stepName = "display-step";
        octaveName = "display-octave";
    }
    int letter = LetterOfStep(Trimmed(p.child_value(stepName.c_str())).c_str()[0]);
    int octave = p.child(octaveName.c_str()).text().as_int(4);
    double alter = p.child("alter").text().as_double(0.0);
    if (letter < 0) {
        r_.lost("note without a pitch (read as middle C)", mi);
        letter = 0;
        octave = 4;
    }
    if (octave < -20 || octave > 20) {
        r_.lost("note outside the range the host holds", mi);
        octave = 4;
    }
    long rounded = lround(alter);
    if (std::fabs(alter - (double)rounded) > 1e-6) r_.lost("microtonal alteration (rounded)", mi);
    if (rounded < -3 || rounded > 3) rounded = 0;
    note->displacement = (int16_t)((octave - 4) * 7 + letter);
    note->alteration = (int16_t)rounded;
}

std::vector<int> PartReader::chainOf(int64_t units) const {
    std::vector<int> chain;
    int base = 0, dots = 0;
    while (units > 0 && chain.size() < 16) {
        int value = 0;
        if (units <= 32767 && SplitUnits((int)units, &base, &dots))
            value = (int)units;
        else
            for (size_t i = 0; i < kNoteTypeCount && value == 0; ++i)
                if (kNoteTypes[i].units <= units) value = kNoteTypes[i].units;
        if (value == 0) break;
        chain.push_back(value);
        units -= value;
    }
    return chain;
}

void PartReader::tuplet(pugi::xml_node node, int mi, LayerWork& work, HostEntry* e, int base) {
    pugi::xml_node tm = node.child("time-modification");
    bool start = false, stop = false;
    pugi::xml_node mark;
    for (pugi::xml_node n : node.children("notations"))
        for (pugi::xml_node t : n.children("tuplet")) {
            std::string type = t.attribute("type").value();
            if (type == "start") start = true, mark = t;
            if (type == "stop") stop = true;
        }
    int actual = tm.child("actual-notes").text().as_int(0);
    int normal = tm.child("normal-notes").text().as_int(0);
    if (!tm || actual < 1 || normal < 1 || actual > 255 || normal > 255) {
        work.tupletOpen = false;
        return;
    }
    if (!work.tupletOpen || (start && work.tupletLeft <= 0)) {
        int unit = base;
        if (tm.child("normal-type")) {
            int given = UnitsOfType(Trimmed(tm.child_value("normal-type")));
            int dots = 0;
            for (pugi::xml_node d : tm.children("normal-dot")) (void)d, ++dots;
            if (given > 0) unit = DottedUnits(given, dots);
        }
        e->hasTuplet = true;
        e->tuplet.number = (int16_t)actual;
        e->tuplet.refNumber = (int16_t)normal;
        e->tuplet.unit = e->tuplet.refUnit = (int16_t)unit;
        uint16_t flags = TUPLET_FLAG_NUMBER_SHOWN;
        if (std::string(mark.attribute("show-number").value()) == "none") flags = 0;
        std::string placement = mark.attribute("placement").value();
        if (placement == "above") flags |= TUPLET_FLAG_ABOVE;
        if (placement == "below") flags |= TUPLET_FLAG_BELOW;
        if (std::string(mark.attribute("bracket").value()) == "yes") flags |= TUPLET_FLAG_LINE;
        e->tuplet.flags = flags;
        work.tupletOpen = true;
        work.tupletLeft = (int64_t)actual * unit;
    } else {
        if (start) r_.lost("nested tuplet (the outer one kept)", mi);
        e->marks |= ENTRY_MARK_IN_TUPLET;
    }
    work.tupletLeft -= e->duration;
    if (work.tupletLeft <= 0 || stop) work.tupletOpen = false;
}

bool PartReader::note(pugi::xml_node node, int mi) {
    if (!haveDivisions_ && node.child("duration")) haveDivisions_ = true;  // one per quarter
    bool chord = node.child("chord");
    bool grace = node.child("grace");
    bool rest = node.child("rest");
    Rational real;
    if (!grace && !duration(node, &real, mi)) return false;
    Rational onset = chord ? lastOnset_ : t_;
    if (!chord && !grace) t_ = t_ + real;

    int drawnStaff = hostStaffOf(node, mi);
    if (drawnStaff < 0) return true;
    auto inTuplet = tupletStaff_.find(node.internal_object());
    int staffNumber = inTuplet != tupletStaff_.end() ? inTuplet->second : drawnStaff;
    std::string voice = node.child("voice") ? Trimmed(node.child_value("voice")) : "1";
    auto found = layers_.find({chord ? lastStaffNumber_ : staffNumber, voice});
    if (chord && found == layers_.end()) found = layers_.find({staffNumber, voice});
    int layer = found == layers_.end() ? -1 : found->second;
    if (layer < 0) {
        if (!rest) r_.lost("note of a fifth voice on a staff", mi);
        return true;
    }
    if (inTuplet != tupletStaff_.end())
        r_.lost("note of a tuplet drawn on another staff (kept in its voice, marked as crossing)",
                mi);
    else if (!rest && homeStaff_[voice] != staffNumber && !chord)
        r_.lost("note drawn on another staff than its voice's (kept on the staff it is drawn on)",
                mi);
    if (node.child("cue")) r_.lost("cue-size note (kept at full size)", mi);

    // The written value: the type and its dots, else the duration without its tuplet.
    std::string type = Trimmed(node.child_value("type"));
    int dots = 0;
    for (pugi::xml_node d : node.children("dot")) (void)d, ++dots;
    dots = std::min(dots, 3);
    int base = UnitsOfType(type);
    int64_t units = 0;
    std::vector<int> chain;  // a duration that is no note value, rounded: a tied chain
    if (!type.empty() && base == 0) {
        r_.lost("note value the host cannot hold (" + type + ")", mi);
        base = 16384;
    }
    if (base > 0) {
        units = DottedUnits(base, dots);
    } else {
        std::string measureRest = node.child("rest").attribute("measure").value();
        if (rest && (measureRest == "yes" || !chord)) {
            LayerWork& w = work_[(size_t)(staffNumber - 1) * kHostLayers + layer];
            // A whole-measure rest alone on its staff is an empty layer, which the host draws
            // as one; beside another voice's notes it is the host's whole rest.
            bool alone = layer == 0 && std::none_of(layers_.begin(), layers_.end(),
                                                    [&](const auto& l) {
                                                        return l.first.first == staffNumber &&
                                                               !measureRestOnly_.count(l.first);
                                                    });
            if (alone) {
                if (w.end < onset + real) w.end = onset + real;
                return true;
            }
            units = base = 4096;
        } else {
            pugi::xml_node tm = node.child("time-modification");
            int actual = tm.child("actual-notes").text().as_int(1),
                normal = tm.child("normal-notes").text().as_int(1);
            if (actual < 1 || normal < 1) actual = normal = 1;
            LayerWork& w = work_[(size_t)(staffNumber - 1) * kHostLayers + layer];
            Rational written = real * Rational(actual, normal) * Rational(1024);
            bool exact = written.den == 1;
            units = written.num / std::max<int64_t>(1, written.den);
            int b = 0, d = 0;
            if (exact && units <= 32767 && SplitUnits((int)units, &b, &d) && b >= 16) {
                base = b, dots = d;
            } else if (!grace) {
                // To the nearest multiple of the package's shortest value, carrying what is
                // left over to the next rounding and to the hidden rest that ends the voice.
                Rational want = written + (chord ? Rational() : w.rounding);
                int64_t rounded = (want.num / std::max<int64_t>(1, want.den) + 8) / 16 * 16;
                rounded = std::max<int64_t>(16, std::min<int64_t>(rounded, 16384));
                if (!chord) w.rounding = want - Rational(rounded);
                chain = chainOf(rounded);
                units = chain.front();
                SplitUnits((int)units, &base, &dots);
                r_.lost("duration that is no note value (rounded to 1/256 notes)", mi);
            } else {
                r_.lost("duration that is no note value", mi);
                base = (int)std::min<int64_t>(std::max<int64_t>(units, 1), 32767);
            }
        }
    }
    if (units > 32767 || units <= 0) {
        r_.lost("note longer than the host holds", mi);
        units = 16384;
    }

    HostNote hn;
    bool tieStop = false, tieStart = false;
    if (!rest) {
        pitch(node, mi, &hn);
        if (pugi::xml_node acc = node.child("accidental")) {
            hn.flags |= NOTE_FLAG_ACC_SHOWN;
            if (std::string(acc.attribute("parentheses").value()) == "yes" ||
                std::string(acc.attribute("bracket").value()) == "yes")
                hn.flags |= NOTE_FLAG_ACC_PARENTHESES;
        }
        for (pugi::xml_node tie : node.children("tie")) {
            std::string t = tie.attribute("type").value();
            if (t == "start") tieStart = true;
            if (t == "stop") tieStop = true;
        }
        for (pugi::xml_node notations : node.children("notations"))
            for (pugi::xml_node tied : notations.children("tied")) {
                std::string t = tied.attribute("type").value();
                if (t == "start") tieStart = true;
                if (t == "stop") tieStop = true;
            }
        std::string head = Trimmed(node.child_value("notehead"));
        if (!head.empty() && head != "normal") {
            const NoteheadRow* row = NoteheadOfName(head);
            if (row != nullptr)
                hn.glyph = row->glyph;
            else
                r_.lost("notehead " + head, mi);
        }
    }

    HostEntry* e = nullptr;
    EntryRef ref;
    if (chord && last_.valid() && (e = entry(last_)) != nullptr && (e->flags & ENTRY_FLAG_NOTE) &&
        !rest) {
        ref = chain_.empty() ? last_ : chain_.front();
        e = entry(ref);
        if (drawnStaff != lastStaffNumber_) {
            hn.flags |= NOTE_FLAG_CROSS_STAFF;
            e->flags |= drawnStaff > lastStaffNumber_ ? ENTRY_FLAG_CROSS_STAFF_DOWN
                                                      : ENTRY_FLAG_CROSS_STAFF_UP;
            r_.lost("chord note drawn on another staff than its chord (marked as crossing)", mi);
        }
        if ((int)e->notes.size() >= kMaxChordNotes) {
            r_.lost("chord note beyond the twelve the host holds", mi);
            return true;
        }
    } else {
        int staff = staffNumber - 1;
        LayerWork& work = work_[(size_t)staff * kHostLayers + layer];
        if (!grace) fillGap(staff, layer, mi, onset);
        if (onset < work.end && !grace)
            r_.lost("notes of one voice that overlap (placed one after the other)", mi);
        auto& entries = r_.score().staves[firstStaff_ + staff].measures[mi].layers[layer];
        if ((int)entries.size() + (int)std::max<size_t>(chain.size(), 1) > kMaxLayerEntries) {
            r_.lost(
                "notes beyond " + std::to_string(kMaxLayerEntries) + " in one voice of a measure",
                mi);
            return true;
        }
        HostEntry fresh;
        fresh.duration = (int16_t)units;
        if (!rest) fresh.flags |= ENTRY_FLAG_NOTE;
        if (grace) {
            fresh.flags |= ENTRY_FLAG_GRACE;
            if (std::string(node.child("grace").attribute("slash").value()) == "yes")
                fresh.marks |= ENTRY_MARK_GRACE_SLASH;
        }
        if (std::string(node.attribute("print-object").value()) == "no")
            fresh.flags |= ENTRY_FLAG_HIDDEN;
        if (drawnStaff != staffNumber) {
            hn.flags |= NOTE_FLAG_CROSS_STAFF;
            fresh.flags |= drawnStaff > staffNumber ? ENTRY_FLAG_CROSS_STAFF_DOWN
                                                    : ENTRY_FLAG_CROSS_STAFF_UP;
        }
        std::string stem = Trimmed(node.child_value("stem"));
        if (stem == "up")
            fresh.flags |= ENTRY_FLAG_STEM_UP | ENTRY_FLAG_STEM_FROZEN;
        else if (stem == "down")
            fresh.flags |= ENTRY_FLAG_STEM_FROZEN;
        else if (stem.empty())
            fresh.stemFree = !rest;
        else
            r_.lost("stem " + stem, mi);
        chain_.clear();
        Rational at = onset;
        for (size_t link = 0; link < std::max<size_t>(chain.size(), 1); ++link) {
            if (link > 0) fresh.duration = (int16_t)chain[link];
            entries.push_back(fresh);
            work.onsets.push_back(at);
            at = at + Rational(fresh.duration, 1024);
            chain_.push_back({firstStaff_ + staff, mi, layer, (int)entries.size() - 1});
        }
        if (!grace) {
            Rational end = onset + real;
            if (work.end < end) work.end = end;
        }
        ref = chain_.front();
        e = entry(ref);
        if (!grace) tuplet(node, mi, work, e, base);
        lastOnset_ = onset;
        lastStaffNumber_ = staffNumber;
        last_ = ref;
    }
    if (!rest) {
        // Each link of a tied chain holds the note, tied to the next; the source's ties stand
        // at the chain's ends.
        for (size_t link = 0; link < chain_.size(); ++link) {
            HostNote n = hn;
            if (link > 0 || tieStop) n.flags |= NOTE_FLAG_TIE_END;
            if (link + 1 < chain_.size() || tieStart) n.flags |= NOTE_FLAG_TIE_START;
            if (HostEntry* linked = entry(chain_[link])) linked->notes.push_back(n);
        }
    }
    notations(node, mi, ref, e, rest ? nullptr : &e->notes.back());
    lyrics(node, mi, ref, e);
    return true;
}

void PartReader::notations(pugi::xml_node node, int mi, const EntryRef& ref, HostEntry* e,
                           HostNote* n) {
    auto addArticulation = [&](const ArticulationRow* row, const std::string& what) {
        if (row == nullptr) {
            r_.lost(what, mi);
            return;
        }
        if (std::find(e->articulations.begin(), e->articulations.end(), row->number) ==
            e->articulations.end())
            e->articulations.push_back(row->number);
    };
    static const std::pair<const char*, MarkGroup> kGroups[] = {
        {"articulations", MarkGroup::Articulations},
        {"ornaments", MarkGroup::Ornaments},
        {"technical", MarkGroup::Technical},
    };
    for (pugi::xml_node notations : node.children("notations")) {
        for (pugi::xml_node child : notations.children()) {
            std::string name = child.name();
            if (name == "tied") {
                (void)n;  // read with the note's ties
            } else if (name == "slur") {
                std::string t = child.attribute("type").value();
                std::string number = child.attribute("number").value();
                auto& open = openSlurs_[ref.staff - firstStaff_];
                if (t == "start") {
                    if (open.count(number)) r_.lost("slur without an end", mi);
                    open[number] = ref;
                } else if (t == "stop") {
                    auto found = open.find(number);
                    if (found == open.end()) {
                        r_.lost("slur without a start", mi);
                    } else {
                        slurs_.push_back({found->second, ref});
                        open.erase(found);
                    }
                }
            } else if (name == "tuplet" || name == "other-notation") {
                // Tuplets are read with the time modification.
            } else if (name == "fermata" || name == "arpeggiate") {
                addArticulation(ArticulationOfElement(MarkGroup::Notations, name), name);
            } else {
                bool grouped = false;
                for (const auto& group : kGroups) {
                    if (name != group.first) continue;
                    grouped = true;
                    for (pugi::xml_node mark : child.children()) {
                        std::string markName = mark.name();
                        if (markName.empty()) continue;
                        addArticulation(ArticulationOfElement(group.second, markName), markName);
                    }
                }
                if (!grouped && !name.empty()) r_.lost(name, mi);
            }
        }
    }
}

void PartReader::lyrics(pugi::xml_node node, int mi, const EntryRef& ref, HostEntry* e) {
    for (pugi::xml_node lyric : node.children("lyric")) {
        std::string number = lyric.attribute("number").value();
        if (number.empty()) number = lyric.attribute("name").value();
        std::string text;
        for (pugi::xml_node part : lyric.children("text")) {
            if (!text.empty()) text += "_";  // an elision joins two syllables on one note
            text += Trimmed(part.text().get());
        }
        if (lyric.child("extend")) r_.lost("lyric extension line", mi);
        if (text.empty()) continue;
        // A blank or a hyphen would split the syllable in the host's verse text.
        std::string safe;
        for (char c : text) {
            if (c == ' ')
                safe += "\xC2\xA0";
            else if (c == '-')
                safe += "\xE2\x80\x93";
            else
                safe += c;
        }
        std::string syllabic = Trimmed(lyric.child_value("syllabic"));
        HostVerse* verse = r_.verse(ref.staff, number, safe.size());
        if (verse == nullptr) {
            r_.lost("lyric past the host's " + std::to_string(kNoMoreNumbers) + " verses", mi);
            continue;
        }
        verse->syllables.push_back(safe);
        verse->hyphenAfter.push_back(syllabic == "begin" || syllabic == "middle");
        e->lyrics.push_back(
            {verse->number, (int16_t)std::min<size_t>(verse->syllables.size(), 32767)});
    }
}

EntryRef PartReader::entryAt(int staff, int mi, const Rational& time, bool orLast) {
    // Layers 1 and 2 first: the exporter writes what hangs on those.
    const int kOrder[2][2] = {{0, 1}, {2, 3}};
    for (const auto& pair : kOrder) {
        EntryRef best, latest;
        Rational bestOnset, latestOnset;
        for (int layer : pair) {
            const LayerWork& work = work_[(size_t)staff * kHostLayers + layer];
            const auto& entries = r_.score().staves[firstStaff_ + staff].measures[mi].layers[layer];
            for (size_t i = 0; i < work.onsets.size() && i < entries.size(); ++i) {
                if (entries[i].flags & ENTRY_FLAG_HIDDEN) continue;
                const Rational& at = work.onsets[i];
                if (at >= time && (!best.valid() || at < bestOnset)) {
                    best = {firstStaff_ + staff, mi, layer, (int)i};
                    bestOnset = at;
                }
                if (!latest.valid() || at > latestOnset) {
                    latest = {firstStaff_ + staff, mi, layer, (int)i};
                    latestOnset = at;
                }
            }
        }
        if (best.valid()) return best;
        if (orLast && latest.valid()) return latest;
    }
    return EntryRef();
}

void PartReader::direction(const PendingMark& mark, int mi) {
    pugi::xml_node node = mark.node;
    int staffNumber = hostStaffOf(node, mi);
    if (staffNumber < 0) return;
    // An <offset> moves the drawing, not the note the direction belongs to: it stays at its
    // own time.
    Rational time = mark.time;
    HostMeasure& measure = r_.score().measures[mi];
    std::vector<uint16_t> definitions;
    std::string words;
    bool repeatText = false;
    auto addRepeat = [&](int number) {
        if (partIndex_ != 0) return;
        for (const HostRepeatText& t : measure.repeatTexts)
            if (t.number == number) return;
        measure.repeatTexts.push_back({(int16_t)number, 0});
    };
    for (pugi::xml_node type : node.children("direction-type")) {
        for (pugi::xml_node child : type.children()) {
            std::string name = child.name();
            if (name == "dynamics") {
                for (pugi::xml_node d : child.children()) {
                    const DynamicRow* row = DynamicOfName(d.name());
                    if (row != nullptr)
                        definitions.push_back(r_.dynamicDefinition(*row));
                    else if (std::string(d.name()) == "other-dynamics" &&
                             !Trimmed(d.text().get()).empty())
                        definitions.push_back(r_.textDefinition(Trimmed(d.text().get()), mi));
                    else
                        r_.lost(std::string("dynamic ") + d.name(), mi);
                }
            } else if (name == "words") {
                words += child.text().get();
            } else if (name == "segno") {
                addRepeat(kRepeatSegno);
                repeatText = true;
            } else if (name == "coda") {
                addRepeat(kRepeatCoda);
                repeatText = true;
            } else if (name == "wedge") {
                if (std::string(child.attribute("type").value()) != "stop")
                    r_.lost("hairpin (wedge)", mi);
            } else if (name == "pedal" || name == "octave-shift" || name == "dashes" ||
                       name == "bracket") {
                if (std::string(child.attribute("type").value()) != "stop" &&
                    std::string(child.attribute("type").value()) != "continue")
                    r_.lost(
                        name == "octave-shift" ? "octave line (the notes keep their pitch)" : name,
                        mi);
            } else if (name == "metronome") {
                r_.lost("metronome mark", mi);
            } else if (!name.empty()) {
                r_.lost(name, mi);
            }
        }
    }
    words = Trimmed(words);
    if (!words.empty()) {
        const RepeatTextRow* row = RepeatTextOfWords(words);
        if (row != nullptr) {
            if (row->number == kRepeatDcFine && words.size() <= 8)
                r_.lost("D.C. or D.S. without al Fine or al Coda (written with one)", mi);
            addRepeat(row->number);
            repeatText = true;
        } else {
            definitions.push_back(r_.textDefinition(words, mi));
        }
    }
    pugi::xml_node sound = node.child("sound");
    if (sound && !repeatText) {
        if (sound.attribute("dacapo"))
            addRepeat(kRepeatDcFine);
        else if (sound.attribute("dalsegno"))
            addRepeat(kRepeatDsCoda);
        else if (sound.attribute("tocoda"))
            addRepeat(kRepeatToCoda);
        else if (sound.attribute("fine"))
            addRepeat(kRepeatFine);
    }
    if (sound && sound.attribute("tempo")) r_.lost("tempo (playback)", mi);
    definitions.erase(std::remove(definitions.begin(), definitions.end(), 0), definitions.end());
    if (definitions.empty()) return;
    EntryRef ref = entryAt(staffNumber - 1, mi, time, true);
    if (HostEntry* e = entry(ref)) {
        for (uint16_t d : definitions) e->expressions.push_back(d);
    } else {
        // A measure expression stands over every staff; parts that repeat it add nothing.
        for (uint16_t d : definitions)
            if (std::find(measure.expressions.begin(), measure.expressions.end(), d) ==
                measure.expressions.end())
                measure.expressions.push_back(d);
    }
}

void PartReader::harmony(const PendingMark& mark, int mi) {
    pugi::xml_node node = mark.node;
    int staffNumber = hostStaffOf(node, mi);
    if (staffNumber < 0) return;
    Rational time = mark.time;  // as for a direction, an <offset> does not move it
    pugi::xml_node root = node.child("root");
    int letter = ChordRootOfLetter(Trimmed(root.child_value("root-step")).c_str()[0]);
    if (letter < 0) {
        r_.lost("chord symbol without a root", mi);
        return;
    }
    std::string suffix;
    int alter = root.child("root-alter").text().as_int(0);
    if (alter > 0) suffix += "#";
    if (alter < 0) suffix += "b";
    pugi::xml_node kind = node.child("kind");
    const char* known = SuffixOfKind(Trimmed(kind.text().get()));
    if (known != nullptr)
        suffix += known;
    else if (kind.attribute("text"))
        suffix += kind.attribute("text").value();
    else
        r_.lost("chord kind " + Trimmed(kind.text().get()), mi);
    for (pugi::xml_node degree : node.children("degree")) {
        std::string type = Trimmed(degree.child_value("degree-type"));
        int value = degree.child("degree-value").text().as_int(0);
        int dalter = degree.child("degree-alter").text().as_int(0);
        std::string sign = dalter > 0 ? "#" : dalter < 0 ? "b" : "";
        if (type == "add")
            suffix += "add" + sign + std::to_string(value);
        else if (type == "subtract")
            suffix += "no" + std::to_string(value);
        else
            suffix += sign + std::to_string(value);
    }
    if (pugi::xml_node bass = node.child("bass")) {
        char step = Trimmed(bass.child_value("bass-step")).c_str()[0];
        int balter = bass.child("bass-alter").text().as_int(0);
        if (LetterOfStep(step) >= 0)
            suffix += std::string("/") + step + (balter > 0 ? "#" : balter < 0 ? "b" : "");
    }
    if (suffix.size() + 1 > 9)
        r_.lost("chord symbol longer than the mapping table's nine characters", mi);
    // After the measure's last figure, it goes on that figure: the host keeps a chord symbol
    // on an entry only.
    EntryRef ref = entryAt(staffNumber - 1, mi, time, true);
    HostEntry* e = entry(ref);
    if (e == nullptr) {
        r_.lost("chord symbol in a measure without a figure", mi);
    } else if (e->chordRoot >= 0) {
        r_.lost("second chord symbol on one note", mi);
    } else {
        e->chordRoot = letter;
        e->chordSuffix = suffix;
    }
}

// The host has one barline per measure: the strongest any part has, with the repeats and
// endings of every part.
void PartReader::barline(pugi::xml_node node, int mi) {
    HostMeasure& m = r_.score().measures[mi];
    std::string location = node.attribute("location").value();
    if (location.empty()) location = "right";
    std::string style = Trimmed(node.child_value("bar-style"));
    std::string repeat = node.child("repeat").attribute("direction").value();
    if (location == "right" && !style.empty()) {
        int kind = BarKindOfStyle(style);
        if (kind < 0)
            r_.lost("barline style " + style, mi);
        else if (BarStrength(kind) > BarStrength(BarlineKind(m.flags)))
            m.flags = WithBarline(m.flags, kind);
    }
    if (repeat == "forward") {
        m.flags |= MEASURE_FLAG_REPEAT_START;
        lastForwardRepeat_ = mi + 1;
    } else if (repeat == "backward") {
        if (!(m.flags & MEASURE_FLAG_REPEAT_END))
            m.repeatStart = (int16_t)(lastForwardRepeat_ > 0 ? lastForwardRepeat_ : 1);
        m.flags |= MEASURE_FLAG_REPEAT_END;
    }
    if (pugi::xml_node ending = node.child("ending")) {
        std::string type = ending.attribute("type").value();
        m.flags |= MEASURE_FLAG_ENDING;
        inEnding_ = type == "start";
    }
    for (const char* sign : {"segno", "coda"})
        if (node.child(sign)) {
            int number = std::string(sign) == "segno" ? kRepeatSegno : kRepeatCoda;
            bool have = false;
            for (const HostRepeatText& t : m.repeatTexts) have = have || t.number == number;
            if (!have) m.repeatTexts.push_back({(int16_t)number, 0});
        }
    if (node.child("fermata")) r_.lost("fermata on a barline", mi);
}

// A measure's clef and its changes; a change after the last note of its staff belongs to
// the next measure (it is drawn before the barline as a courtesy).
void PartReader::finishClefs(int mi) {
    for (int s = 0; s < staves_; ++s) {
        HostStaffMeasure& measure = r_.score().staves[firstStaff_ + s].measures[mi];
        Rational latest;
        bool any = false;
        for (int layer = 0; layer < kHostLayers; ++layer)
            for (const Rational& at : work_[(size_t)s * kHostLayers + layer].onsets) {
                if (!any || at > latest) latest = at;
                any = true;
            }
        std::vector<HostClef> clefs = {{carriedClef_[s], 0}};
        int16_t next = -1;
        for (const auto& event : clefEvents_[s]) {
            if (event.first == Rational()) {
                clefs[0].clef = event.second;
                clefs.resize(1);
            } else if (any && event.first <= latest) {
                int64_t position = event.first.units();
                clefs.push_back({event.second, (int32_t)std::min<int64_t>(position, 32767)});
            } else {
                next = event.second;
            }
        }
        measure.clefs = clefs;
        carriedClef_[s] = next >= 0 ? next : clefs.back().clef;
    }
}

// The host marks a slur's two entries and pairs the marks of a staff in turn, so only slurs
// that neither overlap nor touch another on the same staff can be carried.
void PartReader::finishSlurs() {
    for (auto& open : openSlurs_)
        for (auto& pending : open) r_.lost("slur without an end", pending.second.measure);
    std::sort(slurs_.begin(), slurs_.end(), [](const Slur& a, const Slur& b) {
        return a.start.staff != b.start.staff ? a.start.staff < b.start.staff : a.start < b.start;
    });
    std::map<int, EntryRef> lastEnd;
    for (const Slur& slur : slurs_) {
        if (slur.start.staff != slur.stop.staff) {
            r_.lost("slur between two staves", slur.start.measure);
            continue;
        }
        if (!(slur.start < slur.stop)) {
            r_.lost("slur that ends where it starts", slur.start.measure);
            continue;
        }
        auto found = lastEnd.find(slur.start.staff);
        if (found != lastEnd.end() && !(found->second < slur.start)) {
            r_.lost("slur that overlaps or touches another on its staff", slur.start.measure);
            continue;
        }
        lastEnd[slur.start.staff] = slur.stop;
        entry(slur.start)->marks |= ENTRY_MARK_SLUR;
        entry(slur.stop)->marks |= ENTRY_MARK_SLUR;
    }
}

}  // namespace

bool ReadMusicXml(const pugi::xml_document& doc, HostScore* score, LostReport* lost,
                  std::string* error) {
    *score = HostScore();
    Reader reader(*score, *lost);
    if (!reader.read(doc, error)) {
        *score = HostScore();
        return false;
    }
    return true;
}

}  // namespace zmusicxml
