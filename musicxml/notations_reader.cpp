// A note's <notations> (slurs, articulations, ornaments, fermatas...) and its <lyric>s.
#include "musicxml/part_reader.h"

#include <algorithm>

namespace zmusicxml {
namespace reading {

// Sorts a note's notations into articulation numbers on the entry, finished slurs in slurs_, or a
// report through r_.lost. A slur outlives the call: its start waits in openSlurs_ until a later
// stop claims it, so notes must be read with a start before its stop.
void PartReader::notations(pugi::xml_node node, int mi, const EntryRef& ref, HostEntry* e,
                           HostNote* n) {
    auto addArticulation = [&](const ArticulationRow* row, const std::string& what) {
        if (row == nullptr) {
            r_.lost(what, mi);
            return;
        }
        // The entry holds each number once, so a mark repeated on it adds nothing.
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
                // Open slurs are kept per staff, counted from firstStaff_: with firstStaff_ 4,
                // staff 5 uses slot 1. Start and stop are matched by number within that slot.
                auto& open = openSlurs_[ref.staff - firstStaff_];
                if (t == "start") {
                    // A second start under a number still open replaces the first, which is then
                    // reported as lost.
                    if (open.count(number)) r_.lost("slur without an end", mi);
                    open[number] = ref;
                } else if (t == "stop") {
                    auto found = open.find(number);
                    if (found == open.end()) {
                        r_.lost("slur without a start", mi);
                    } else {
                        // Recorded only once both ends are known; the erase then frees the number
                        // for the next slur.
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
                    // Set even if no mark inside is known, so the report names the mark and not
                    // its group.
                    grouped = true;
                    for (pugi::xml_node mark : child.children()) {
                        std::string markName = mark.name();
                        // Text and comment nodes have an empty name in pugixml.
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
        // Comes before the empty-text check, so a lyric holding only an extension is still
        // reported.
        if (lyric.child("extend")) r_.lost("lyric extension line", mi);
        if (text.empty()) continue;
        // A blank or a hyphen would split the syllable in the host's verse text.
        std::string safe;
        // Going byte by byte is sound in UTF-8, where neither character's byte occurs inside a
        // longer sequence. The replacements are longer: "a-b" grows from 3 bytes to 5, and
        // safe.size() below counts those.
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
        // Both lists grow together, so an index means the same syllable in each.
        verse->syllables.push_back(safe);
        verse->hyphenAfter.push_back(syllabic == "begin" || syllabic == "middle");
        // Taken after the push, the position counts from 1; the cap keeps it within int16_t.
        e->lyrics.push_back(
            {verse->number, (int16_t)std::min<size_t>(verse->syllables.size(), 32767)});
    }
}

}  // namespace reading
}  // namespace zmusicxml
