// <note>: its written value, pitch, ties and place in its layer, as a new entry or a note of
// the chord before it; and its tuplet.
#include "musicxml/part_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zmusicxml {
namespace reading {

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
    NoteRead n;
    n.chord = node.child("chord");
    n.grace = node.child("grace");
    n.rest = node.child("rest");
    if (!n.grace && !duration(node, &n.real, mi)) return false;
    n.onset = n.chord ? lastOnset_ : t_;
    if (!n.chord && !n.grace) t_ = t_ + n.real;
    if (!noteLayer(node, mi, n) || !writtenValue(node, mi, n)) return true;
    if (!n.rest) noteHead(node, mi, n);

    EntryRef ref;
    HostEntry* last = nullptr;
    bool joins = n.chord && last_.valid() && (last = entry(last_)) != nullptr &&
                 (last->flags & ENTRY_FLAG_NOTE) && !n.rest;
    if (!(joins ? joinChord(mi, n, &ref) : newEntry(node, mi, n, &ref))) return true;
    HostEntry* e = entry(ref);
    if (!n.rest) {
        // Each link of a tied chain holds the note, tied to the next; the source's ties stand
        // at the chain's ends.
        for (size_t link = 0; link < chain_.size(); ++link) {
            HostNote linkNote = n.note;
            if (link > 0 || n.tieStop) linkNote.flags |= NOTE_FLAG_TIE_END;
            if (link + 1 < chain_.size() || n.tieStart) linkNote.flags |= NOTE_FLAG_TIE_START;
            if (HostEntry* linked = entry(chain_[link])) linked->notes.push_back(linkNote);
        }
    }
    notations(node, mi, ref, e, n.rest ? nullptr : &e->notes.back());
    lyrics(node, mi, ref, e);
    return true;
}

// The note's staff and layer; false when its voice has no layer (a fifth voice) or its staff
// is not the part's.
bool PartReader::noteLayer(pugi::xml_node node, int mi, NoteRead& n) {
    n.drawnStaff = hostStaffOf(node, mi);
    if (n.drawnStaff < 0) return false;
    auto inTuplet = tupletStaff_.find(node.internal_object());
    n.staffNumber = inTuplet != tupletStaff_.end() ? inTuplet->second : n.drawnStaff;
    std::string voice = node.child("voice") ? Trimmed(node.child_value("voice")) : "1";
    auto found = layers_.find({n.chord ? lastStaffNumber_ : n.staffNumber, voice});
    if (n.chord && found == layers_.end()) found = layers_.find({n.staffNumber, voice});
    n.layer = found == layers_.end() ? -1 : found->second;
    if (n.layer < 0) {
        if (!n.rest) r_.lost("note of a fifth voice on a staff", mi);
        return false;
    }
    if (inTuplet != tupletStaff_.end())
        r_.lost("note of a tuplet drawn on another staff (kept in its voice, marked as crossing)",
                mi);
    else if (!n.rest && homeStaff_[voice] != n.staffNumber && !n.chord)
        r_.lost("note drawn on another staff than its voice's (kept on the staff it is drawn on)",
                mi);
    if (node.child("cue")) r_.lost("cue-size note (kept at full size)", mi);
    return true;
}

// The written value: the type and its dots, else the duration without its tuplet. False for
// a whole-measure rest alone on its staff, which takes no entry.
bool PartReader::writtenValue(pugi::xml_node node, int mi, NoteRead& n) {
    std::string type = Trimmed(node.child_value("type"));
    for (pugi::xml_node d : node.children("dot")) (void)d, ++n.dots;
    n.dots = std::min(n.dots, 3);
    n.base = UnitsOfType(type);
    if (!type.empty() && n.base == 0) {
        r_.lost("note value the host cannot hold (" + type + ")", mi);
        n.base = 16384;
    }
    LayerWork& w = work_[(size_t)(n.staffNumber - 1) * kHostLayers + n.layer];
    std::string measureRest = node.child("rest").attribute("measure").value();
    if (n.base > 0) {
        n.units = DottedUnits(n.base, n.dots);
    } else if (n.rest && (measureRest == "yes" || !n.chord)) {
        // A whole-measure rest alone on its staff is an empty layer, which the host draws
        // as one; beside another voice's notes it is the host's whole rest.
        bool alone =
            n.layer == 0 && std::none_of(layers_.begin(), layers_.end(), [&](const auto& l) {
                return l.first.first == n.staffNumber && !measureRestOnly_.count(l.first);
            });
        if (alone) {
            if (w.end < n.onset + n.real) w.end = n.onset + n.real;
            return false;
        }
        n.units = n.base = 4096;
    } else {
        valueOfDuration(node, mi, w, n);
    }
    if (n.units > 32767 || n.units <= 0) {
        r_.lost("note longer than the host holds", mi);
        n.units = 16384;
    }
    return true;
}

// A note without a type takes the value its duration makes without its tuplet; a duration
// that is no note value is rounded, to a tied chain of values where one does not hold it.
void PartReader::valueOfDuration(pugi::xml_node node, int mi, LayerWork& w, NoteRead& n) {
    pugi::xml_node tm = node.child("time-modification");
    int actual = tm.child("actual-notes").text().as_int(1),
        normal = tm.child("normal-notes").text().as_int(1);
    if (actual < 1 || normal < 1) actual = normal = 1;
    Rational written = n.real * Rational(actual, normal) * Rational(1024);
    bool exact = written.den == 1;
    n.units = written.num / std::max<int64_t>(1, written.den);
    int b = 0, d = 0;
    if (exact && n.units <= 32767 && SplitUnits((int)n.units, &b, &d) && b >= 16) {
        n.base = b, n.dots = d;
    } else if (!n.grace) {
        // To the nearest multiple of the package's shortest value, carrying what is left
        // over to the next rounding and to the hidden rest that ends the voice.
        Rational want = written + (n.chord ? Rational() : w.rounding);
        int64_t rounded = (want.num / std::max<int64_t>(1, want.den) + 8) / 16 * 16;
        rounded = std::max<int64_t>(16, std::min<int64_t>(rounded, 16384));
        if (!n.chord) w.rounding = want - Rational(rounded);
        n.chain = chainOf(rounded);
        n.units = n.chain.front();
        SplitUnits((int)n.units, &n.base, &n.dots);
        r_.lost("duration that is no note value (rounded to 1/256 notes)", mi);
    } else {
        r_.lost("duration that is no note value", mi);
        n.base = (int)std::min<int64_t>(std::max<int64_t>(n.units, 1), 32767);
    }
}

// The pitch, the shown accidental, the ties and the notehead of a note that is no rest.
void PartReader::noteHead(pugi::xml_node node, int mi, NoteRead& n) {
    HostNote& hn = n.note;
    pitch(node, mi, &hn);
    if (pugi::xml_node acc = node.child("accidental")) {
        hn.flags |= NOTE_FLAG_ACC_SHOWN;
        if (std::string(acc.attribute("parentheses").value()) == "yes" ||
            std::string(acc.attribute("bracket").value()) == "yes")
            hn.flags |= NOTE_FLAG_ACC_PARENTHESES;
    }
    for (pugi::xml_node tie : node.children("tie")) {
        std::string t = tie.attribute("type").value();
        if (t == "start") n.tieStart = true;
        if (t == "stop") n.tieStop = true;
    }
    for (pugi::xml_node notations : node.children("notations"))
        for (pugi::xml_node tied : notations.children("tied")) {
            std::string t = tied.attribute("type").value();
            if (t == "start") n.tieStart = true;
            if (t == "stop") n.tieStop = true;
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

// A chord note joins the entry (the tied chain) of the note before it; false when the chord
// holds as many notes as the host does.
bool PartReader::joinChord(int mi, NoteRead& n, EntryRef* ref) {
    *ref = chain_.empty() ? last_ : chain_.front();
    HostEntry* e = entry(*ref);
    if (n.drawnStaff != lastStaffNumber_) {
        n.note.flags |= NOTE_FLAG_CROSS_STAFF;
        e->flags |= n.drawnStaff > lastStaffNumber_ ? ENTRY_FLAG_CROSS_STAFF_DOWN
                                                    : ENTRY_FLAG_CROSS_STAFF_UP;
        r_.lost("chord note drawn on another staff than its chord (marked as crossing)", mi);
    }
    if ((int)e->notes.size() >= kMaxChordNotes) {
        r_.lost("chord note beyond the twelve the host holds", mi);
        return false;
    }
    return true;
}

// A note, rest or grace note of its own: one entry, or a tied chain of them, at the end of
// its layer; false when the layer is full.
bool PartReader::newEntry(pugi::xml_node node, int mi, NoteRead& n, EntryRef* ref) {
    int staff = n.staffNumber - 1;
    LayerWork& work = work_[(size_t)staff * kHostLayers + n.layer];
    if (!n.grace) fillGap(staff, n.layer, mi, n.onset);
    if (n.onset < work.end && !n.grace)
        r_.lost("notes of one voice that overlap (placed one after the other)", mi);
    auto& entries = r_.score().staves[firstStaff_ + staff].measures[mi].layers[n.layer];
    if ((int)entries.size() + (int)std::max<size_t>(n.chain.size(), 1) > kMaxLayerEntries) {
        r_.lost("notes beyond " + std::to_string(kMaxLayerEntries) + " in one voice of a measure",
                mi);
        return false;
    }
    HostEntry fresh = entryOfNote(node, mi, n);
    chain_.clear();
    Rational at = n.onset;
    for (size_t link = 0; link < std::max<size_t>(n.chain.size(), 1); ++link) {
        if (link > 0) fresh.duration = (int16_t)n.chain[link];
        entries.push_back(fresh);
        work.onsets.push_back(at);
        at = at + Rational(fresh.duration, 1024);
        chain_.push_back({firstStaff_ + staff, mi, n.layer, (int)entries.size() - 1});
    }
    if (!n.grace) {
        Rational end = n.onset + n.real;
        if (work.end < end) work.end = end;
    }
    *ref = chain_.front();
    if (!n.grace) tuplet(node, mi, work, entry(*ref), n.base);
    lastOnset_ = n.onset;
    lastStaffNumber_ = n.staffNumber;
    last_ = *ref;
    return true;
}

// The entry's duration and flags: note or rest, grace, hidden, crossing staves, its stem.
HostEntry PartReader::entryOfNote(pugi::xml_node node, int mi, NoteRead& n) {
    HostEntry fresh;
    fresh.duration = (int16_t)n.units;
    if (!n.rest) fresh.flags |= ENTRY_FLAG_NOTE;
    if (n.grace) {
        fresh.flags |= ENTRY_FLAG_GRACE;
        if (std::string(node.child("grace").attribute("slash").value()) == "yes")
            fresh.marks |= ENTRY_MARK_GRACE_SLASH;
    }
    if (std::string(node.attribute("print-object").value()) == "no")
        fresh.flags |= ENTRY_FLAG_HIDDEN;
    if (n.drawnStaff != n.staffNumber) {
        n.note.flags |= NOTE_FLAG_CROSS_STAFF;
        fresh.flags |=
            n.drawnStaff > n.staffNumber ? ENTRY_FLAG_CROSS_STAFF_DOWN : ENTRY_FLAG_CROSS_STAFF_UP;
    }
    std::string stem = Trimmed(node.child_value("stem"));
    if (stem == "up")
        fresh.flags |= ENTRY_FLAG_STEM_UP | ENTRY_FLAG_STEM_FROZEN;
    else if (stem == "down")
        fresh.flags |= ENTRY_FLAG_STEM_FROZEN;
    else if (stem.empty())
        fresh.stemFree = !n.rest;
    else
        r_.lost("stem " + stem, mi);
    return fresh;
}

}  // namespace reading
}  // namespace zmusicxml
