/*
 * Counts the notes on both sides of a conversion and gathers what each step lost into one
 * LostReport. For the export, the numbers of the report JSON are paired with labels from the
 * exporter's own dialog, and the document file supplies the measures and the figures of layers 3
 * and 4. For the import, log lines and completion problems are reduced to kinds with a measure and
 * a count. The functions add to the report they are given, so earlier steps' losses stay in it,
 * and AccountText condenses the result. A report or log that cannot be read adds no losses and
 * raises no error.
 */
#include "cli/convert_account.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "cli/plugin_run.h"
#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "musicxml/musicxml_file.h"
#include "musicxml/note_list.h"
#include "platform/document_file.h"
#include "platform/imported_documents.h"
#include "platform/regular_file.h"
#include "platform/system.h"
#include "resources/export_resource_ids.h"

namespace zcli {

namespace {

const size_t kMaxReadBytes = (size_t)1 << 30;
const size_t kMaxSmallFile = (size_t)1 << 24;  // report.json, report.log

// A file that cannot be read comes back as empty text, so callers cannot tell it from an empty
// file.
std::string ReadText(const std::string& path, size_t limit) {
    std::string text, problem;
    if (!zhost::ReadRegularFile(path, limit, &text, &problem)) text.clear();
    return text;
}

// Reads the digits from `at` on and gives 0 when there are none. It stops once the value has
// reached 1000000, so the result is at most 9999999 and cannot overflow an int.
int NumberAfter(const std::string& text, size_t at) {
    int value = 0;
    for (; at < text.size() && std::isdigit((unsigned char)text[at]) && value < 1000000; ++at)
        value = value * 10 + (text[at] - '0');
    return value;
}

// The number after the first "measure " in `text`; 0 without one.
int MeasureIn(const std::string& text) {
    // The 8 is the length of "measure ": "in measure 12 of" gives 12.
    size_t at = text.find("measure ");
    return at == std::string::npos ? 0 : NumberAfter(text, at + 8);
}

// The statistics report's rows: each number field of the symbols found, with the label
// that stands left of it on its line in the exporter's report dialog.
struct StatisticsRow {
    int foundItem;
    std::string label;
};

// The labels come from the plug-in's dialog resource, so the exporter's library has to be opened.
// Without the library or the dialog there are no rows, and AddExportLosses then reports no
// statistics losses.
std::vector<StatisticsRow> StatisticsRows(const CommonOptions& common) {
    std::vector<StatisticsRow> rows;
    std::string error;
    void* library = zhost::OpenLibrary(PluginPath(common, kExporterFile), &error);
    zhost::DialogTemplate dialog;
    if (library == nullptr ||
        !zhost::LoadDialogTemplate(zhost::LibraryModule(library), EXPORT_DIALOG_REPORT, &dialog))
        return rows;
    for (const zhost::DialogTemplateItem& item : dialog.items) {
        // The found fields are twenty ids in a row and two more that stand apart.
        bool found = (item.id >= EXPORT_ITEM_REPORT_FOUND_FIRST &&
                      item.id < EXPORT_ITEM_REPORT_FOUND_FIRST + 20) ||
                     item.id == EXPORT_ITEM_REPORT_FOUND_LATE ||
                     item.id == EXPORT_ITEM_REPORT_FOUND_LATE + 1;
        if (!found) continue;
        // Label and number are tied only by position: the label is the item with a negative id at
        // the same y that lies nearest on the left.
        const zhost::DialogTemplateItem* label = nullptr;
        for (const zhost::DialogTemplateItem& other : dialog.items)
            if (other.id < 0 && other.y == item.y && other.x < item.x &&
                (label == nullptr || other.x > label->x))
                label = &other;
        if (label == nullptr) continue;
        // "Lyrics: " becomes "Lyrics". The bare label is also the key into MeasuresOfRows, so a
        // colon left here would lose the measures.
        std::string text = label->text;
        while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
        rows.push_back(StatisticsRow{item.id, text});
    }
    return rows;
}

// A line of report.log as a kind lost: what went wrong, without the places it names.
std::string LogKind(const std::string& line) {
    // Lines that differ only in place or count must give the same text to count as one kind.
    // "Error: bad mark in staff 4 for measure 12" becomes "bad mark".
    std::string text = line;
    for (const char* prefix : {"Fatal Error: ", "Error: "})
        if (text.rfind(prefix, 0) == 0) {
            text = text.substr(std::string(prefix).size());
            break;
        }
    // The earliest place phrase decides the cut, whatever its position in the list.
    size_t cut = text.size();
    for (const char* place : {" for ", " of layer ", " in staff ", " in layer ", ", the first",
                              " for measure ", " of measure "}) {
        size_t at = text.find(place);
        if (at != std::string::npos && at < cut) cut = at;
    }
    text = text.substr(0, cut);
    // Drops a count at the end, so "marks skipped: 12" and "marks skipped: 3" are both "marks
    // skipped".
    while (!text.empty() &&
           (std::isdigit((unsigned char)text.back()) || text.back() == ' ' || text.back() == ':'))
        text.pop_back();
    return text;
}

// The kinds of horizontals and figures whose loss the completion accounts for itself.
bool RestoredByCompletion(const std::string& line) {
    for (const char* restored :
         {"Error: TIE horizontals not built", "Error: SLUR horizontals not built",
          "Error: TUPLE horizontals not built", "Error: small (grace) figures built as plain"})
        if (line.rfind(restored, 0) == 0) return true;
    // Said before the line that builds the staff with five lines, or the one that cannot.
    return line.rfind("Fatal Error: unknown tablature size", 0) == 0;
}

// The order matters: lines the completion answers for are dropped first, then the two staff lines
// get their own wording, and only the rest reach the general parsing below.
void AddLogLine(const std::string& line, zmusicxml::LostReport* lost, bool* refused) {
    if (line.empty() || RestoredByCompletion(line)) return;
    int staff = 0, lines = 0;
    if (sscanf(line.c_str(), "Error: staff %d of %d lines built with 5 lines", &staff, &lines) ==
        2) {
        // The kind keeps the line count but leaves out the staff number, so all staves of one size
        // share a kind.
        lost->add(zmusicxml::kStepImport,
                  "line count of a staff (" + std::to_string(lines) + " lines, built with 5)", 0,
                  1);
        return;
    }
    if (line.rfind("Fatal Error: i can't build staff", 0) == 0) {
        *refused = true;
        // *refused is only ever set here, not cleared, so the caller has to start it as false.
        lost->add(zmusicxml::kStepImport, "staff the importer could not build (and its figures)", 0,
                  1);
        return;
    }
    // "...: 12" and "...12, the first in ..." give a count; any other line is one.
    int count = 1;
    size_t first = line.find(", the first");
    if (first != std::string::npos) {
        // Walks back over the digits before the comma: in "marks skipped: 12, the first in measure
        // 5" it stops at the 1 and reads 12.
        size_t start = first;
        while (start > 0 && std::isdigit((unsigned char)line[start - 1])) --start;
        if (start < first) count = NumberAfter(line, start);
    } else {
        // The last ": " is taken because the "Error: " prefix holds one too. Without a digit after
        // it the count stays 1.
        size_t colon = line.rfind(": ");
        if (colon != std::string::npos && colon + 2 < line.size() &&
            std::isdigit((unsigned char)line[colon + 2]))
            count = NumberAfter(line, colon + 2);
    }
    // The measure is read from the whole line, as LogKind cuts it off the text.
    lost->add(zmusicxml::kStepImport, LogKind(line), MeasureIn(line), count);
}

// The completion's problem lines name the horizontal's type in parentheses.
void AddCompletionLine(const std::string& line, zmusicxml::LostReport* lost) {
    static const std::map<std::string, std::string> kTypes = {
        {"(TIE)", "tie"}, {"(SLUR)", "slur"}, {"(TUPLE)", "tuplet"}};
    // Stands when the line names no type.
    std::string kind = "ties, slurs, tuplets and grace notes of a part score";
    for (const auto& [type, name] : kTypes)
        if (line.find(type) != std::string::npos) kind = name;
    // Tested last, so a grace figure wins over a type named in the same line.
    if (line.find("grace figure") != std::string::npos) kind = "grace note";
    lost->add(zmusicxml::kStepImport, kind + " not restored", MeasureIn(line), 1);
}

}  // namespace

// Counts the entries of the note list, the same measure for a score going in and one coming out.
int MusicXmlNotes(const std::string& path) {
    pugi::xml_document doc;
    std::string error;
    if (!zmusicxml::LoadMusicXml(path, zmusicxml::ReadLimits(), &doc, &error)) return -1;
    return (int)zmusicxml::ReadNoteList(doc).size();
}

// A document that is empty or does not parse is skipped and adds nothing, so 0 means documents
// without countable notes, while -1 means no documents at all.
int PackageNotes(const std::string& chosen) {
    std::vector<std::string> documents = zhost::ImportedScoreDocuments(chosen);
    if (documents.empty()) return -1;
    int notes = 0;
    for (const std::string& path : documents) {
        std::string text = ReadText(path, kMaxReadBytes);
        pugi::xml_document doc;
        // The XML library reads no DTD and expands no entity but XML's own five.
        if (!doc.load_buffer(text.data(), text.size())) continue;
        // Chord notes are elements of their own: a note with two chordnotes counts 3.
        notes += (int)doc.select_nodes("//note | //chordnote").size();
    }
    return notes;
}

namespace {

// The measures where the document holds what a statistics row counts, for the rows whose
// things stand in measures; the others name no measure.
std::map<std::string, std::vector<int>> MeasuresOfRows(const zhost::Document& host) {
    // The keys must match the report dialog's labels letter for letter, or a row's loss is
    // reported without measures.
    std::map<std::string, std::vector<int>> rows;
    host.forEachFrame([&](int16_t, int measure, int layer, const zhost::Bytes& entries) {
        if (layer > 2) return;  // the layers the exporter reads
        // Steps record by record; an incomplete record at the end is not read.
        for (size_t at = 0; at + ENTRY_RECORD_SIZE <= entries.size(); at += ENTRY_RECORD_SIZE)
            if (EntryFlags(entries.data() + at) & ENTRY_FLAG_LYRICS)
                rows["Lyrics"].push_back(measure);
    });
    // For these three tags the second key word is the measure.
    host.forEachRecord([&](const zhost::RecordKey& key, const zhost::Bytes& record) {
        if (key.tag == TAG_MEASURE_TEXT) rows["Measure Text"].push_back(key.words[1]);
        if (key.tag == TAG_MEASURE_GRAPHIC) rows["Measure Graphics"].push_back(key.words[1]);
        if (key.tag == TAG_STAFF_MEASURE && record.size() >= STAFF_MEASURE_RECORD_SIZE &&
            StaffMeasureHasClefList(record.data()))
            rows["Clef Changes"].push_back(key.words[1]);
    });
    // A measure is pushed once per thing found in it, so 4, 2, 4 becomes 2, 4. unique drops only
    // neighbours, hence the sort first.
    for (auto& [label, measures] : rows) {
        std::sort(measures.begin(), measures.end());
        measures.erase(std::unique(measures.begin(), measures.end()), measures.end());
    }
    return rows;
}

// The report's Notes and Rests rows (as the report dialog places them) count the figures of
// layers 3 and 4 as found; those figures are a kind of their own here.
constexpr int kNotesFoundItem = EXPORT_ITEM_REPORT_FOUND_FIRST + 1;
constexpr int kRestsFoundItem = EXPORT_ITEM_REPORT_FOUND_FIRST + 3;

}  // namespace

void AddExportLosses(const CommonOptions& common, const std::string& reportJson,
                     const std::string& document, zmusicxml::LostReport* lost) {
    zhost::Document host;
    // A document that does not load is no failure: the statistics rows are still compared, but
    // without measures and without the correction for layers 3 and 4.
    const bool loaded = zhost::LoadDocumentFile(document, host).ok;
    const std::map<std::string, std::vector<int>> places =
        loaded ? MeasuresOfRows(host) : std::map<std::string, std::vector<int>>();
    // Counted before the rows are compared, because the Notes and Rests rows are corrected by
    // these totals.
    long unwrittenNotes = 0, unwrittenRests = 0;
    if (loaded)
        host.forEachFrame([&](int16_t, int, int layer, const zhost::Bytes& entries) {
            if (layer < 3) return;
            for (size_t at = 0; at + ENTRY_RECORD_SIZE <= entries.size(); at += ENTRY_RECORD_SIZE) {
                // A chord adds each of its readable notes, a rest adds one, to match what the two
                // rows count.
                const uint8_t* entry = entries.data() + at;
                if (EntryFlags(entry) & ENTRY_FLAG_NOTE)
                    unwrittenNotes += EntryReadableNotes(entry);
                else
                    ++unwrittenRests;
            }
        });
    // With exceptions turned off, bad or empty JSON gives a value that is no object, and the rows
    // are skipped.
    nlohmann::json numbers =
        nlohmann::json::parse(ReadText(reportJson, kMaxSmallFile), nullptr, false);
    if (numbers.is_object()) {
        // A number that is missing or not an integer reads as 0.
        auto number = [&](int item) {
            auto at = numbers.find(std::to_string(item));
            return at != numbers.end() && at->is_number_integer() ? at->get<long>() : 0L;
        };
        for (const StatisticsRow& row : StatisticsRows(common)) {
            long found = number(row.foundItem);
            // With 120 notes found, 15 of them in layers 3 and 4, and 100 saved, this row reports
            // 5 lost. The 15 are left to the separate kind at the end, so nothing is counted
            // twice.
            if (row.foundItem == kNotesFoundItem) found -= unwrittenNotes;
            if (row.foundItem == kRestsFoundItem) found -= unwrittenRests;
            // A row's saved number has the id of its found number plus a fixed offset.
            long saved = number(row.foundItem + EXPORT_ITEM_REPORT_SAVED);
            if (found <= saved) continue;
            const std::string kind = row.label + " (found, not saved)";
            // The whole loss is added once without a measure; the measures follow with a count of
            // 0, so they do not raise the total. They tell where such things stand in the
            // document, not which of them were lost.
            lost->add(zmusicxml::kStepExport, kind, 0, (int)(found - saved));
            auto at = places.find(row.label);
            if (at != places.end())
                for (int measure : at->second) lost->add(zmusicxml::kStepExport, kind, measure, 0);
        }
    }
    if (!loaded) return;
    host.forEachFrame([&](int16_t, int measure, int layer, const zhost::Bytes& entries) {
        if (layer < 3 || entries.empty()) return;
        // Counts figures, not notes: a chord is one here and a rest counts as well.
        lost->add(zmusicxml::kStepExport, "figure of layer 3 or 4 (never exported)", measure,
                  (int)(entries.size() / ENTRY_RECORD_SIZE));
    });
}

void AddImportLosses(const std::string& reportLog, const std::vector<std::string>& completion,
                     zmusicxml::LostReport* lost, bool* refused) {
    // A missing log gives empty text, and only the completion's problems are then added.
    std::string text = ReadText(reportLog, kMaxSmallFile);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack its newline; without this it would be cut wrongly and the loop
        // would not end.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        AddLogLine(line, lost, refused);
        at = end + 1;
    }
    for (const std::string& line : completion) AddCompletionLine(line, lost);
}

// Either half may be missing: without both note counts the text starts at "lost: ", and with
// nothing lost it ends after the notes. With neither it is empty.
std::string AccountText(const ConvertAccount& account) {
    std::string text;
    // -1 marks a side that was not counted, and a comparison needs both.
    if (account.notesIn >= 0 && account.notesOut >= 0)
        text = std::to_string(account.notesOut) + " of " + std::to_string(account.notesIn) +
               " notes " + account.notesWent;
    std::map<std::string, int> kinds;
    std::vector<std::string> steps;
    for (const zmusicxml::LostKind& k : account.lost.kinds()) {
        // The map holds the number of kinds per step but sorts by name, so the vector keeps the
        // order in which the steps first appear in the report.
        if (kinds[k.step]++ == 0) steps.push_back(k.step);
    }
    if (!steps.empty()) {
        text += text.empty() ? "lost: " : "; lost: ";
        for (size_t i = 0; i < steps.size(); ++i) {
            // This is the number of different kinds, not of things lost: 40 lost slurs of one kind
            // read as "1 kind".
            int n = kinds[steps[i]];
            text += (i ? ", " : "") + steps[i] + " " + std::to_string(n) +
                    (n == 1 ? " kind" : " kinds");
        }
        text += " (lost.json)";
    }
    return text;
}

}  // namespace zcli
