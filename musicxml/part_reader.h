// The MusicXML reader's two levels, shared by its modules: Reader reads the score and holds
// what its parts share (measure numbers, text definitions, verses, the lost report), and
// PartReader reads one part measure by measure, handing each child of a measure to the
// handler of its element. The handlers live in the modules named after the elements they
// read: attributes_reader, note_reader, notations_reader, direction_reader, barline_reader;
// the measure's dispatch and the layers in part_reader.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "host/entry_records.h"
#include "musicxml/host_score.h"
#include "musicxml/lost_report.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/musicxml_tables.h"
#include "musicxml/rational.h"
#include "platform/stand_in_records.h"

namespace zmusicxml {
namespace reading {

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

// Text without the white space around it.
std::string Trimmed(const std::string& text);
// "3+2" reads as 5; a number that is not one reads as 0.
int SumOfBeats(const std::string& text);
// The voice labels of a staff in layer order: numbers by value, other labels after them.
bool VoiceBefore(const std::string& a, const std::string& b);

class Reader;

class PartReader {
public:
    PartReader(Reader& reader, pugi::xml_node part, int partIndex, int firstStaff, int staves);
    bool read();

private:
    void mapHomeStaves();
    void mapLayers(pugi::xml_node measure, int mi);
    void assignLayers(std::map<int, std::vector<std::string>>& voices);
    void noteCrossings(int mi);
    void encodePitches(int mi);
    bool measure(pugi::xml_node measure, int mi);
    void startMeasure(pugi::xml_node measure, int mi);
    void endMeasure(int mi);
    // The handlers of a measure's children, each false (with the reader's error set) for a
    // score that cannot be read.
    bool attributes(pugi::xml_node node, int mi);
    bool note(pugi::xml_node node, int mi);
    bool divisions(pugi::xml_node div, int mi);
    void keySignature(pugi::xml_node key, int mi);
    void timeSignature(pugi::xml_node time, int mi);
    void clefChange(pugi::xml_node clef, int mi);
    void staffLines(pugi::xml_node details, int mi);
    bool backup(pugi::xml_node node, int mi);
    bool forward(pugi::xml_node node, int mi);
    bool holdDirection(pugi::xml_node node, int mi);
    bool holdHarmony(pugi::xml_node node, int mi);
    bool barline(pugi::xml_node node, int mi);
    bool figuredBass(pugi::xml_node node, int mi);
    bool sound(pugi::xml_node node, int mi);
    void direction(const PendingMark& mark, int mi);
    // What a direction's marks give: expression definitions, words, whether a repeat text.
    struct DirectionRead {
        std::vector<uint16_t> definitions;
        std::string words;
        bool repeatText = false;
    };
    void directionMark(pugi::xml_node child, int mi, DirectionRead& read);
    void soundJump(pugi::xml_node sound, int mi);
    void addRepeat(int mi, int number);
    void hangDefinitions(std::vector<uint16_t> definitions, int staffNumber, int mi,
                         const Rational& time);
    void harmony(const PendingMark& mark, int mi);
    void finishClefs(int mi);
    void finishSlurs();
    bool duration(pugi::xml_node node, Rational* out, int mi);
    int hostStaffOf(pugi::xml_node node, int mi);
    void fillGap(int staff, int layer, int mi, const Rational& to);
    HostEntry* entry(const EntryRef& ref);
    // The entry a direction at `time` on a staff hangs on; invalid when the staff has none.
    EntryRef entryAt(int staff, int mi, const Rational& time, bool orLast);
    // What note() learns of a note on its way into its layer.
    struct NoteRead {
        bool chord = false, grace = false, rest = false;
        Rational real, onset;  // its sounding duration and its time in the measure
        int drawnStaff = 0;    // the staff it is drawn on, 1..
        int staffNumber = 0;   // the staff of its layer (of its tuplet's start), 1..
        int layer = 0;
        int base = 0, dots = 0;  // its written value
        int64_t units = 0;       // its duration in the host's units
        std::vector<int> chain;  // a duration that is no note value, rounded: a tied chain
        HostNote note;
        bool tieStart = false, tieStop = false;
    };
    bool noteLayer(pugi::xml_node node, int mi, NoteRead& n);
    bool writtenValue(pugi::xml_node node, int mi, NoteRead& n);
    void valueOfDuration(pugi::xml_node node, int mi, LayerWork& work, NoteRead& n);
    void noteHead(pugi::xml_node node, int mi, NoteRead& n);
    bool joinChord(int mi, NoteRead& n, EntryRef* ref);
    bool newEntry(pugi::xml_node node, int mi, NoteRead& n, EntryRef* ref);
    HostEntry entryOfNote(pugi::xml_node node, int mi, NoteRead& n);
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
    std::map<std::string, int> homeStaff_;    // voice -> the staff most of it is on
    std::vector<EntryRef> chain_;             // the entries of the last note's tied chain
    int lastForwardRepeat_ = 0;               // 1-based measure of the part's last forward repeat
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
    std::vector<PendingMark> directions_, harmonies_;  // of the measure being read
};

class Reader {
public:
    Reader(HostScore& score, LostReport& lost) : score_(score), lost_(lost) {}

    bool read(const pugi::xml_document& doc, std::string* error);

    bool fail(std::string* error, const std::string& message);
    void setError(const std::string& message) { error_ = message; }
    void lost(const std::string& kind, int mi, int count = 1);
    int SourceNumber(int mi) const;
    HostScore& score() { return score_; }

    // 0 when the host has no definition number left: the text is reported lost, never
    // written over an earlier definition.
    uint16_t textDefinition(const std::string& text, int mi);
    uint16_t dynamicDefinition(const DynamicRow& row);

    // The verse that takes the next syllable of lyric `number` on a staff; a new verse when
    // the current one grows past what the exporter reads. Null when the host has no verse
    // number left.
    HostVerse* verse(int staff, const std::string& number, size_t adding);

    // The source's number of each measure, for the lost report: its `number` where that is
    // an integer (a pickup is often 0), else one more than the measure before.
    void measureNumber(int mi, pugi::xml_node measure);
    // How far the notes of a measure reach, over all parts.
    void measureEnd(int mi, const Rational& end);

private:
    bool sizeOf(const std::vector<pugi::xml_node>& parts, int* measures, std::vector<int>* staves,
                std::string* error);

    // A first measure shorter than its time is a pickup: the host's measure holds only beats
    // and a beat duration, so the pickup's time is its real length (the next measure keeps
    // the time signature).
    void keepPickup();

    // Every text as the host holds it; what it cannot hold is reported, character by
    // character, in the measure where a chord symbol holds it.
    void fitTexts();

    // "To Coda" points at the coda sign after it.
    void finishRepeatTargets();

    // Title, composer and the other credits become the host's page texts, each with its role.
    // A credit says its role by its credit-type, or by repeating the title or a creator; the
    // work's title and creators that no credit shows become page texts of page 1.
    void credits(pugi::xml_node root);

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

}  // namespace reading
}  // namespace zmusicxml
