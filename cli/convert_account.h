// What a `convert` job carried and what it lost at each step, for its summary line and its
// lost.json: the notes that went in and came out, the kinds the exporter found and did not
// save (its statistics report, row by row), the figures of layers 3 and 4 (which the package
// has no place for), and what the importer and the host's completion could not build.
#pragma once
#include <string>
#include <vector>

#include "cli/commands.h"
#include "musicxml/lost_report.h"

namespace zcli {

struct ConvertAccount {
    int notesIn = -1, notesOut = -1;      // -1: not counted
    std::string notesWent = "came back";  // "carried" on the way into the package
    zmusicxml::LostReport lost;
    bool refusedStaff = false;  // a staff the importer could not build
};

// The pitched notes of a MusicXML file; -1 when it cannot be read.
int MusicXmlNotes(const std::string& path);
// The notes (note and chord note elements) of the score documents that the importer reads
// for the header document or score document `chosen`; -1 when there are none.
int PackageNotes(const std::string& chosen);

// The export step: every row of the statistics report (`reportJson`, as --report writes it)
// found more often than saved, named by its label in the exporter's report dialog; and the
// figures in layers 3 and 4 of the document file `document`.
void AddExportLosses(const CommonOptions& common, const std::string& reportJson,
                     const std::string& document, zmusicxml::LostReport* lost);

// The import step: each line of the importer's report.log (but those of the ties, slurs,
// tuplets and grace notes that the completion restores) and each of the completion's
// problems. Sets *refused when a staff could not be built.
void AddImportLosses(const std::string& reportLog, const std::vector<std::string>& completion,
                     zmusicxml::LostReport* lost, bool* refused);

// "118 of 120 notes came back; lost: musicxml 3 kinds, import 1 kind (lost.json)".
std::string AccountText(const ConvertAccount& account);

}  // namespace zcli
