// <attributes>: divisions, key, time, clefs, staff lines, and what the host cannot hold of them.
#include "musicxml/part_reader.h"

#include <algorithm>

namespace zmusicxml {
namespace reading {

// Only a bad <divisions> makes this false, with the error already set; whatever else cannot be
// held is reported as lost and reading goes on. Clefs and staff details are read in loops because
// each names its own staff by number, while only the first key and time are taken.
bool PartReader::attributes(pugi::xml_node node, int mi) {
    if (pugi::xml_node div = node.child("divisions"))
        if (!divisions(div, mi)) return false;
    if (pugi::xml_node key = node.child("key")) keySignature(key, mi);
    if (pugi::xml_node time = node.child("time")) timeSignature(time, mi);
    for (pugi::xml_node clef : node.children("clef")) clefChange(clef, mi);
    for (pugi::xml_node details : node.children("staff-details")) staffLines(details, mi);
    if (node.child("transpose") && !transposeReported_) {
        // The flag keeps this to one report however many measures repeat the element.
        transposeReported_ = true;
        r_.lost("transposition of a part (written pitches kept)", mi);
    }
    for (pugi::xml_node style : node.children("measure-style"))
        if (style.child("slash") || style.child("beat-repeat") || style.child("measure-repeat"))
            r_.lost("repeat or slash notation of a measure style", mi);
    return true;
}

bool PartReader::divisions(pugi::xml_node div, int mi) {
    // Missing or non-numeric text comes out as 0 and so falls into the same error as a value out
    // of range.
    long long d = div.text().as_llong(0);
    if (d <= 0 || d > kMaxDivisions) {
        r_.setError("measure " + std::to_string(mi + 1) + ": divisions of " +
                    Trimmed(div.text().get()) + " cannot time the notes (1 to " +
                    std::to_string(kMaxDivisions) + " per quarter)");
        return false;
    }
    divisions_ = Rational(d);
    haveDivisions_ = true;
    return true;
}

void PartReader::keySignature(pugi::xml_node key, int mi) {
    HostMeasure& m = r_.score().measures[mi];
    if (key.child("fifths")) {
        int fifths = key.child("fifths").text().as_int(0);
        if (fifths < -7 || fifths > 7) {
            r_.lost("key signature of more than seven sharps or flats", mi);
            // The nearest key the host can hold is kept after the report: 9 sharps become 7, -8
            // becomes -7.
            fifths = std::max(-7, std::min(7, fifths));
        }
        std::string mode = Trimmed(key.child_value("mode"));
        if (!mode.empty() && mode != "major" && mode != "minor" && mode != "none")
            r_.lost("key mode " + mode + " (read as major)", mi);
        // The mode goes in the high byte and the fifths in the low byte as a signed 8-bit number:
        // three flats in minor are -3, or 0xFD, giving 0x01FD. Without the cast to uint8_t the
        // sign bits of a flat key would spill into the mode byte.
        int16_t value = (int16_t)(((mode == "minor") ? 0x0100 : 0) | (uint8_t)(int8_t)fifths);
        if (t_ > Rational()) {
            // The host holds one key per measure: a change after its start stands from
            // the next measure (reported when notes follow it in this one).
            nextKey_ = value;
            keyChangeAt_ = t_;
        } else if (partIndex_ == 0) {
            // A measure has one key for all staves, so the first part sets it and later parts are
            // only compared with it.
            m.key = value;
        } else if (m.key != value) {
            r_.lost("key signature that differs from the first part's", mi);
        }
    } else {
        r_.lost("key signature without fifths (non-traditional)", mi);
    }
}

void PartReader::timeSignature(pugi::xml_node time, int mi) {
    HostMeasure& m = r_.score().measures[mi];
    if (time.child("senza-misura")) {
        r_.lost("time without measure (senza misura)", mi);
    } else {
        int beats = SumOfBeats(Trimmed(time.child_value("beats")));
        int type = time.child("beat-type").text().as_int(0);
        // A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4, so 6
        // is refused. Such a type also divides 4096 without remainder.
        bool power = type > 0 && type <= 64 && (type & (type - 1)) == 0;
        int parts = 0;
        // The loop only counts; the cast to void keeps the unused variable from drawing a warning.
        for (pugi::xml_node b : time.children("beats")) (void)b, ++parts;
        if (parts > 1) r_.lost("composite time signature (its first part kept)", mi);
        if (beats <= 0 || !power) {
            r_.lost("time signature the host cannot hold", mi);
        } else if (partIndex_ == 0) {
            m.beats = (int16_t)beats;
            // Durations count 4096 to the whole note, so a beat type of 4 gives 1024 and 8 gives
            // 512.
            m.beatDuration = (int16_t)(4096 / type);
        } else if (m.beats != beats || m.beatDuration != 4096 / type) {
            r_.lost("time signature that differs from the first part's", mi);
        }
    }
}

// A clef at its time on its staff; finishClefs gives each staff measure its clefs.
void PartReader::clefChange(pugi::xml_node clef, int mi) {
    int number = clef.attribute("number").as_int(1);
    // A clef without a number belongs to staff 1. The range test guards the index into clefEvents_
    // and the score's staves below.
    if (number < 1 || number > staves_) return;
    std::string sign = Trimmed(clef.child_value("sign"));
    int host = ClefOfSign(sign, clef.child("line").text().as_int(0),
                          clef.child("clef-octave-change").text().as_int(0));
    if (host < 0) {
        r_.lost("clef the host has not (" + sign + " on line " + Trimmed(clef.child_value("line")) +
                    ", read as treble)",
                mi);
        host = 0;
    }
    // These two clef values mark the whole staff as percussion; a later clef of another kind does
    // not take the mark back here.
    if (host == 4 || host == 12) r_.score().staves[firstStaff_ + number - 1].percussion = true;
    clefEvents_[number - 1].push_back({t_, (int16_t)host});
}

void PartReader::staffLines(pugi::xml_node details, int mi) {
    int number = details.attribute("number").as_int(1);
    if (number < 1 || number > staves_ || !details.child("staff-lines")) return;
    int lines = details.child("staff-lines").text().as_int(5);
    HostStaff& staff = r_.score().staves[firstStaff_ + number - 1];
    if (lines < 1 || lines > 16) {
        // HostStaff has one line count for the whole score, so only the first measure may set it.
        // Later on, a repeat of the same count passes silently and a different one is reported,
        // leaving the count as it was.
        r_.lost("staff with " + std::to_string(lines) + " lines", mi);
    } else if (mi == 0 || staff.lines == lines) {
        staff.lines = lines;
    } else {
        r_.lost("change of the number of staff lines", mi);
    }
}

}  // namespace reading
}  // namespace zmusicxml
