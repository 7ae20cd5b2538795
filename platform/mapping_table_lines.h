// The numbered lines of the exporter's mapping table (ExportZORVEXML.tab) as the host side
// reads them: `render` to draw articulations and dynamics, the MusicXML bridge to write them.
// The plug-in keeps its own bounded reader; this one takes the same sections and numbers.
#pragma once
#include <functional>
#include <string>

namespace zhost {

enum class MappingSection { Articulations, SingleCharacters, Shapes, Chords };

// Calls `entry` for each line of a number section that starts with a number from 0 to 599
// (written as in C), with the rest of the line as its template. Lines before the first
// section keyword belong to the articulations; a byte-order mark before the first line is
// skipped.
void ForEachMappingEntry(const std::string& text,
                         const std::function<void(MappingSection, int, const std::string&)>& entry);

// Calls `entry` for each line of the chords section that holds a chord name (its first
// blank-free word) and a template, with the chord's running number from 1 to 599.
void ForEachChordEntry(
    const std::string& text,
    const std::function<void(int, const std::string&, const std::string&)>& entry);

// Text inside a template: XML's special characters escaped, "%" doubled so that the exporter
// writes it as it stands, and line breaks as blanks (a template is one line). The table a
// command writes and the completion that reads it back build their templates with it alike.
std::string TemplateText(const std::string& text);

// The table at `path` when it is a regular file of a sensible size; empty otherwise.
std::string ReadMappingTable(const std::string& path);

}  // namespace zhost
