/*
 * Adds beams to a partwise MusicXML score that has none. BeamPart follows the time through each
 * measure in divisions and collects beamable notes in a Group per voice, which Close turns into
 * beam elements when the beat changes, an unbeamable note comes or the measure ends. The result is
 * the number of groups beamed.
 */
#include "cli/beat_beams.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zcli {

namespace {

// Note types that take a beam.
const char* const kBeamedTypes[] = {"eighth", "16th", "32nd", "64th", "128th", "256th"};
// What follows <beam> in a note, so that the beam goes before it.
const char* const kAfterBeam[] = {"notations", "lyric", "play", "listen"};

bool TakesBeam(pugi::xml_node note) {
    if (!note.child("rest").empty() || !note.child("grace").empty() || !note.child("cue").empty())
        return false;
    const char* type = note.child_value("type");
    for (const char* beamed : kBeamedTypes)
        if (strcmp(type, beamed) == 0) return true;
    return false;
}

// MusicXML fixes the order of a note's children, so the beam goes before the first of the
// kAfterBeam elements, or at the end if there are none.
void SetBeam(pugi::xml_node note, const char* value) {
    pugi::xml_node before;
    for (pugi::xml_node child : note.children()) {
        for (const char* name : kAfterBeam)
            if (strcmp(child.name(), name) == 0) before = child;
        if (before) break;
    }
    pugi::xml_node beam =
        before ? note.insert_child_before("beam", before) : note.append_child("beam");
    beam.append_attribute("number") = 1;
    beam.text().set(value);
}

// The notes of one beat of one voice that take a beam, each with the chord notes on it.
struct Group {
    // -1 marks a group with no beat open.
    long long beat = -1;
    std::vector<std::vector<pugi::xml_node>> notes;
};

// A lone note gets no beam; three notes get begin, continue, end. The group is emptied either way,
// so closing an empty one is harmless and counts 0.
int Close(Group* group) {
    int beamed = 0;
    if (group->notes.size() >= 2) {
        for (size_t i = 0; i < group->notes.size(); ++i) {
            const char* value = i == 0                         ? "begin"
                                : i + 1 == group->notes.size() ? "end"
                                                               : "continue";
            for (pugi::xml_node note : group->notes[i]) SetBeam(note, value);
        }
        beamed = 1;
    }
    group->notes.clear();
    group->beat = -1;
    return beamed;
}

// The length of a beat in divisions: a quarter in 4/4, a half in 2/2, a dotted quarter in
// 6/8, 9/8 and 12/8.
long long BeatLength(long long divisions, int beats, int beatType) {
    if (beatType <= 0) beatType = 4;
    long long unit = divisions * 4 / beatType;
    // 6/8 with 2 divisions: 2 * 4 / 8 = 1, times 3 gives 3, a dotted quarter. 3/8 is excluded and
    // keeps the eighth as its beat.
    if (beatType >= 8 && beats > 3 && beats % 3 == 0) unit *= 3;
    // Integer division can give 0, as with 1 division in 6/8, and BeamPart divides by this value.
    return unit > 0 ? unit : 1;
}

int BeamPart(pugi::xml_node part) {
    // Declared outside the measure loop because attributes hold until a later measure changes
    // them.
    long long divisions = 1, beat = 1;
    int beats = 4, beatType = 4, groups = 0;
    for (pugi::xml_node measure : part.children("measure")) {
        // New for each measure, so no beam crosses a barline.
        std::map<std::string, Group> voices;
        long long now = 0, last = 0;
        for (pugi::xml_node child : measure.children()) {
            std::string name = child.name();
            if (name == "attributes") {
                if (child.child("divisions"))
                    divisions = child.child("divisions").text().as_llong(1);
                if (child.child("time")) {
                    beats = child.child("time").child("beats").text().as_int(4);
                    beatType = child.child("time").child("beat-type").text().as_int(4);
                }
                beat = BeatLength(divisions, beats, beatType);
            } else if (name == "backup") {
                now -= child.child("duration").text().as_llong();
            } else if (name == "forward") {
                now += child.child("duration").text().as_llong();
            } else if (name == "note") {
                Group& group = voices[child.child_value("voice")];
                bool chord = !child.child("chord").empty();
                // now has already moved past the main note, so a chord note takes that note's
                // onset from last.
                long long onset = chord ? last : now;
                if (!chord && child.child("grace").empty())
                    now += child.child("duration").text().as_llong();
                if (!chord) last = onset;
                // Grace notes take no time and leave the open group as it is.
                if (!child.child("grace").empty()) continue;
                if (chord) {
                    // If the main note took no beam, its group was just closed and is empty, so
                    // its chord notes are left out too.
                    if (!group.notes.empty() && TakesBeam(child))
                        group.notes.back().push_back(child);
                    continue;
                }
                // With 2 divisions in 4/4, eighths at 0, 1, 2 and 3 fall in beats 0, 0, 1 and 1,
                // making two pairs. A rest closes the group, so notes on either side of it are not
                // joined even within one beat.
                if (!TakesBeam(child) || onset / beat != group.beat) groups += Close(&group);
                if (TakesBeam(child)) {
                    group.beat = onset / beat;
                    group.notes.push_back({child});
                }
            }
        }
        for (auto& voice : voices) groups += Close(&voice.second);
    }
    return groups;
}

}  // namespace

int AddBeatBeams(pugi::xml_document* score) {
    // A single beam anywhere leaves the whole score alone, so existing beaming is not mixed with
    // new.
    if (score->select_node("//note/beam")) return 0;
    int groups = 0;
    for (pugi::xml_node part : score->child("score-partwise").children("part"))
        groups += BeamPart(part);
    return groups;
}

}  // namespace zcli
