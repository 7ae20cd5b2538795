// The notes of a MusicXML score as a list, for telling whether a conversion kept them: each
// note's staff (counted through the parts), measure, onset, pitch, duration, voice and ties.
// Voices are compared by their place among the voices of their staff in their measure,
// since a program may number them differently and mean the same.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "musicxml/rational.h"

namespace zmusicxml {

struct ListedNote {
    int staff = 0;    // 0-based, through all parts
    int measure = 0;  // 0-based place of the measure in its part
    Rational onset;   // quarters from the start of the measure
    int step = 0;     // diatonic steps from middle C
    int alter = 0;
    Rational duration;  // quarters; 0 for a grace note
    int voice = 0;      // place among the voices of the staff in the measure
    bool grace = false;
    bool tieStart = false, tieStop = false;
};

std::vector<ListedNote> ReadNoteList(const pugi::xml_document& doc);

struct NoteListDifferences {
    int notesA = 0, notesB = 0;
    std::map<std::string, int> byKind;  // "missing note", "extra note", "duration", "voice", ...
    std::vector<std::string> examples;  // the first few, readable
    bool same() const { return byKind.empty(); }
    std::string summary() const;  // "duration 3, tie 1" or "none"
};

NoteListDifferences CompareNoteLists(const std::vector<ListedNote>& a,
                                     const std::vector<ListedNote>& b);

}  // namespace zmusicxml
