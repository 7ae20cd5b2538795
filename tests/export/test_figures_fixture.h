// A layer of one measure built by hand for the figure writer: entries as host entry records,
// the records the writers look up (noteheads, tuplets, smart shapes) in a fresh host
// document, the shared export state set as the measure header would leave it, and the part
// score and staff log captured in files. The score is wrapped in a layer element so that what the
// writer produced can be checked as a whole document.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "export/export_state.h"
#include "export/export_output.h"
#include "export/figure_parts.h"
#include "export/figure_writer.h"
#include "export/horizontals.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "platform/document.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_support.h"

namespace figuretest {

struct NoteSpec {
    int16_t displacement;
    int16_t alteration;
    uint32_t flags;
};

class LayerFixture : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ClearHorizontals();
        gExport = ExportState{};
        stats = ExportStatistics{};
        gExport.measure = 1;
        gExport.layer = 1;
        OpenFiles();
    }
    void TearDown() override {
        CloseFiles();
        ClearHorizontals();
        gExport = ExportState{};
        HostFixture::TearDown();
    }

    // A host record with 16-bit fields {offset, value}; keys of entry records take the
    // entry number as two words, low word first.
    void Put(uint32_t tag, std::initializer_list<uint16_t> key, size_t size,
             std::initializer_list<std::pair<unsigned, uint16_t>> fields) {
        std::vector<uint8_t> data(size, 0);
        for (const auto& f : fields) LeSetU16(data.data(), f.first, f.second);
        std::vector<uint16_t> words(key);
        words.resize(4, 0);
        doc.save(zhost::MakeKey(tag, words.data()), data.data(), data.size());
    }
    void PutForEntry(uint32_t tag, uint32_t entry, uint16_t incident, size_t size,
                     std::initializer_list<std::pair<unsigned, uint16_t>> fields) {
        Put(tag, {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), incident}, size, fields);
    }

    // Starts a new measure as the driver does: new measure number, figure counter 0,
    // accidental memory cleared. The files stay open.
    void NextMeasure(int32_t measure) {
        entries.clear();
        gExport.measure = measure;
        gExport.figureCounter = 0;
        ClearAccidentalMemory();
    }

    // Appends an entry; its position is that of the entries before it (grace notes take
    // no time), as the host computes it.
    uint8_t* AddEntry(int16_t duration, uint32_t flags, const std::vector<NoteSpec>& notes = {},
                      uint16_t marks = 0) {
        int32_t position = 0;
        for (size_t i = 0; i < entries.size(); i += ENTRY_RECORD_SIZE) {
            const uint8_t* e = &entries[i];
            if ((EntryFlags(e) & ENTRY_FLAG_GRACE) == 0) position += EntryDuration(e);
        }
        entries.resize(entries.size() + ENTRY_RECORD_SIZE, 0);
        uint8_t* entry = &entries[entries.size() - ENTRY_RECORD_SIZE];
        SetEntryNumber(entry, nextEntryNumber++);
        SetEntryDuration(entry, duration);
        SetEntryFlags(entry, flags);
        SetEntryMarks(entry, marks);
        SetEntryPosition(entry, position);
        SetEntryNoteCount(entry, (int16_t)notes.size());
        for (size_t j = 0; j < notes.size() && j < ENTRY_MAX_NOTES; ++j) {
            uint8_t* note = EntryNote(entry, (int)j);
            SetNoteDisplacement(note, notes[j].displacement);
            SetNoteAlteration(note, notes[j].alteration);
            SetNoteId(note, (uint16_t)(j + 1));
            SetNoteFlags(note, notes[j].flags);
        }
        return entry;
    }
    uint8_t* AddNote(int16_t duration, int16_t displacement, uint32_t flags = 0,
                     int16_t alteration = 0, uint32_t noteFlags = 0) {
        return AddEntry(duration, ENTRY_FLAG_NOTE | flags, {{displacement, alteration, noteFlags}});
    }

    // Writes the entries added since the last measure; the entry array is exactly as long
    // as its entries, so a read past it is caught by the address sanitizer.
    void Write(int32_t lower = 0, int32_t upper = 0x7FFFFFFF) {
        std::vector<uint8_t> exact(entries);
        HostEntryFrame frame{exact.empty() ? nullptr : exact.data(),
                             (int16_t)(exact.size() / ENTRY_RECORD_SIZE)};
        WriteFigures(nullptr, &stats, &frame, lower, upper);
    }

    // Closes the files and reads them back; the score must be well-formed.
    void Finish() {
        CloseFiles();
        score = testsupport::ReadFile(dir.file("score.xml"));
        log = testsupport::ReadFile(dir.file("staff.log"));
        std::string error;
        EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("score.xml"), &error)) << error;
        // Drop the wrapper so that expectations show only what the writers wrote.
        const std::string open = "<layer NUMBER=\"1\">", close = "</layer>";
        if (score.compare(0, open.size(), open) == 0) score.erase(0, open.size());
        if (score.size() >= close.size() &&
            score.compare(score.size() - close.size(), close.size(), close) == 0)
            score.erase(score.size() - close.size());
    }

    int32_t Found(int row) const { return stats.counters[row]; }
    int32_t Saved(int row) const { return stats.counters[kStatRows + row]; }

    ExportStatistics stats{};
    std::vector<uint8_t> entries;
    uint32_t nextEntryNumber = 1;
    std::string score, log;

private:
    void OpenFiles() {
        ResetOutputFailures();
        gExport.score = fopen(dir.file("score.xml").c_str(), "w+");
        gExport.log = fopen(dir.file("staff.log").c_str(), "w+");
        ASSERT_NE(gExport.score, nullptr);
        ASSERT_NE(gExport.log, nullptr);
        ScoreText("<layer NUMBER=\"1\">");
    }
    void CloseFiles() {
        if (gExport.score != nullptr) {
            ScoreText("</layer>");
            CloseChecked(gExport.score);
        }
        CloseChecked(gExport.log);
        gExport.score = nullptr;
        gExport.log = nullptr;
    }
};

// How often `needle` occurs in `text`.
inline size_t CountOf(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

}  // namespace figuretest
