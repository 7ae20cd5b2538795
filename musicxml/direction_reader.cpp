// <direction> (dynamics, words, repeat signs and jumps) and <harmony> (chord symbols), each
// hung on the entry at its time once the measure's notes are read.
#include "musicxml/part_reader.h"

#include <algorithm>

namespace zmusicxml {
namespace reading {

void PartReader::direction(const PendingMark& mark, int mi) {
    pugi::xml_node node = mark.node;
    int staffNumber = hostStaffOf(node, mi);
    if (staffNumber < 0) return;
    DirectionRead read;
    for (pugi::xml_node type : node.children("direction-type"))
        for (pugi::xml_node child : type.children()) directionMark(child, mi, read);
    std::string words = Trimmed(read.words);
    if (!words.empty()) {
        const RepeatTextRow* row = RepeatTextOfWords(words);
        if (row != nullptr) {
            if (row->number == kRepeatDcFine && words.size() <= 8)
                r_.lost("D.C. or D.S. without al Fine or al Coda (written with one)", mi);
            addRepeat(mi, row->number);
            read.repeatText = true;
        } else {
            read.definitions.push_back(r_.textDefinition(words, mi));
        }
    }
    pugi::xml_node sound = node.child("sound");
    if (sound && !read.repeatText) soundJump(sound, mi);
    if (sound && sound.attribute("tempo")) r_.lost("tempo (playback)", mi);
    // An <offset> moves the drawing, not the note the direction belongs to: it stays at its
    // own time.
    hangDefinitions(read.definitions, staffNumber, mi, mark.time);
}

// One child of a <direction-type>: a dynamic or text becomes an expression definition, a
// segno or coda a repeat sign; the rest is reported lost.
void PartReader::directionMark(pugi::xml_node child, int mi, DirectionRead& read) {
    std::string name = child.name();
    if (name == "dynamics") {
        for (pugi::xml_node d : child.children()) {
            const DynamicRow* row = DynamicOfName(d.name());
            if (row != nullptr)
                read.definitions.push_back(r_.dynamicDefinition(*row));
            else if (std::string(d.name()) == "other-dynamics" && !Trimmed(d.text().get()).empty())
                read.definitions.push_back(r_.textDefinition(Trimmed(d.text().get()), mi));
            else
                r_.lost(std::string("dynamic ") + d.name(), mi);
        }
    } else if (name == "words") {
        read.words += child.text().get();
    } else if (name == "segno") {
        addRepeat(mi, kRepeatSegno);
        read.repeatText = true;
    } else if (name == "coda") {
        addRepeat(mi, kRepeatCoda);
        read.repeatText = true;
    } else if (name == "wedge") {
        if (std::string(child.attribute("type").value()) != "stop") r_.lost("hairpin (wedge)", mi);
    } else if (name == "pedal" || name == "octave-shift" || name == "dashes" || name == "bracket") {
        if (std::string(child.attribute("type").value()) != "stop" &&
            std::string(child.attribute("type").value()) != "continue")
            r_.lost(name == "octave-shift" ? "octave line (the notes keep their pitch)" : name, mi);
    } else if (name == "metronome") {
        r_.lost("metronome mark", mi);
    } else if (!name.empty()) {
        r_.lost(name, mi);
    }
}

// A jump the <sound> of a direction says without a written repeat text.
void PartReader::soundJump(pugi::xml_node sound, int mi) {
    if (sound.attribute("dacapo"))
        addRepeat(mi, kRepeatDcFine);
    else if (sound.attribute("dalsegno"))
        addRepeat(mi, kRepeatDsCoda);
    else if (sound.attribute("tocoda"))
        addRepeat(mi, kRepeatToCoda);
    else if (sound.attribute("fine"))
        addRepeat(mi, kRepeatFine);
}

// Repeat signs and jumps are the first part's only, so that each is drawn once.
void PartReader::addRepeat(int mi, int number) {
    if (partIndex_ != 0) return;
    HostMeasure& measure = r_.score().measures[mi];
    for (const HostRepeatText& t : measure.repeatTexts)
        if (t.number == number) return;
    measure.repeatTexts.push_back({(int16_t)number, 0});
}

// The definitions hang on the entry at the direction's time, else on the measure.
void PartReader::hangDefinitions(std::vector<uint16_t> definitions, int staffNumber, int mi,
                                 const Rational& time) {
    definitions.erase(std::remove(definitions.begin(), definitions.end(), 0), definitions.end());
    if (definitions.empty()) return;
    HostMeasure& measure = r_.score().measures[mi];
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

}  // namespace reading
}  // namespace zmusicxml
