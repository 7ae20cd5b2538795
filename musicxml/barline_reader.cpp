// <barline>: the bar style, repeats and endings of a measure.
#include "musicxml/part_reader.h"

namespace zmusicxml {
namespace reading {

// The host has one barline per measure: the strongest any part has, with the repeats and
// endings of every part.
bool PartReader::barline(pugi::xml_node node, int mi) {
    HostMeasure& m = r_.score().measures[mi];
    std::string location = node.attribute("location").value();
    // MusicXML takes a barline without a location as the right one.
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
        // Kept as a 1-based measure number, so that 0 can mean no forward repeat yet.
        lastForwardRepeat_ = mi + 1;
    } else if (repeat == "backward") {
        // Only the first backward repeat of a measure sets its target. With a forward repeat at mi
        // 4, one at mi 7 goes back to measure 5; with none before it, to measure 1.
        if (!(m.flags & MEASURE_FLAG_REPEAT_END))
            m.repeatStart = (int16_t)(lastForwardRepeat_ > 0 ? lastForwardRepeat_ : 1);
        m.flags |= MEASURE_FLAG_REPEAT_END;
    }
    if (pugi::xml_node ending = node.child("ending")) {
        std::string type = ending.attribute("type").value();
        m.flags |= MEASURE_FLAG_ENDING;
        // Any type other than "start" closes the ending.
        inEnding_ = type == "start";
    }
    for (const char* sign : {"segno", "coda"})
        if (node.child(sign)) {
            int number = std::string(sign) == "segno" ? kRepeatSegno : kRepeatCoda;
            bool have = false;
            // Every part may carry the same sign, so one already in the measure is not added
            // again.
            for (const HostRepeatText& t : m.repeatTexts) have = have || t.number == number;
            if (!have) m.repeatTexts.push_back({(int16_t)number, 0});
        }
    if (node.child("fermata")) r_.lost("fermata on a barline", mi);
    return true;
}

}  // namespace reading
}  // namespace zmusicxml
