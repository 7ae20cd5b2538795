// Saving a whole document file: the top level, the records in a stable order (the kinds
// table's order, then the key words) and the frames of the slotted staves, one record or
// entry per line.
#include <string>
#include <utility>
#include <vector>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "platform/document_file.h"
#include "platform/document_format.h"
#include "platform/record_kinds.h"
#include "platform/record_writer.h"
#include "platform/regular_file.h"

namespace zhost {
namespace {

// Records of a kind in the table's order, then records of unknown tags; within each, the
// document's order (key words).
void WriteRecords(std::string& out, const Document& doc, bool raw) {
    size_t kindCount = 0;
    const RecordKind* kinds = RecordKindTable(&kindCount);
    std::vector<std::vector<std::pair<const RecordKey*, const Bytes*>>> buckets(kindCount + 1);
    doc.forEachRecord([&](const RecordKey& key, const Bytes& bytes) {
        if (key.tag == TAG_STAFF_SLOT || !doc.belongsToDocument(key)) return;
        const RecordKind* kind = FindRecordKindByTag(key.tag);
        buckets[kind ? size_t(kind - kinds) : kindCount].push_back({&key, &bytes});
    });
    out += "  \"records\": [";
    bool first = true;
    for (const auto& bucket : buckets) {
        for (const auto& record : bucket) {
            out += first ? "\n    " : ",\n    ";
            first = false;
            AppendRecord(out, *record.first, *record.second, raw);
        }
    }
    out += first ? "],\n" : "\n  ],\n";
}

void WriteFrames(std::string& out, const Document& doc, bool raw) {
    out += "  \"frames\": [";
    bool first = true;
    doc.forEachFrame([&](int16_t staff, int measure, int layer, const Bytes& entries) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += "{\"staff\": " + std::to_string(staff) +
               ", \"measure\": " + std::to_string(measure) +
               ", \"layer\": " + std::to_string(layer) + ", \"entries\": [";
        const size_t count = entries.size() / ENTRY_RECORD_SIZE;
        for (size_t k = 0; k < count; ++k) {
            out += k ? ",\n      " : "\n      ";
            const uint8_t* entry = entries.data() + k * ENTRY_RECORD_SIZE;
            AppendEntry(out, entry, raw, doc.isFreeStem(EntryNumber(entry)));
        }
        out += count ? "\n    ]}" : "]}";
    });
    out += first ? "]\n" : "\n  ]\n";
}

}  // namespace

std::string SaveDocumentText(const Document& doc, bool raw) {
    try {
        std::string out = "{\n  \"format\": \"" + std::string(kDocumentFormatName) +
                          "\",\n  \"version\": " + std::to_string(kDocumentFormatVersion) + ",\n";
        out += "  \"layout\": {\"measuresPerSystem\": " +
               std::to_string(doc.layout.measuresPerSystem) +
               ", \"systemsPerPage\": " + std::to_string(doc.layout.systemsPerPage) + "},\n";
        out += "  \"slots\": [";
        for (size_t i = 0; i < doc.slots().size(); ++i)
            out += (i ? ", " : "") + std::to_string(doc.slots()[i]);
        out += "],\n";
        WriteRecords(out, doc, raw);
        WriteFrames(out, doc, raw);
        out += "}\n";
        return out;
    } catch (...) {
        return std::string();
    }
}

bool SaveDocumentFile(const std::string& path, const Document& doc, bool raw, std::string* error) {
    const std::string text = SaveDocumentText(doc, raw);
    if (text.empty()) {
        if (error) *error = path + ": the document could not be written";
        return false;
    }
    // A new file renamed over the old one: a link at `path` is replaced, never written through,
    // and a failed save leaves the old document whole.
    std::string problem;
    if (ReplaceFile(path, text, &problem, MissingFolder::Refuse)) return true;
    if (error) *error = path + ": " + problem;
    return false;
}

}  // namespace zhost
