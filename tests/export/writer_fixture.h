// A fixture for the writers that read host records and write fragments of a part score and
// lines of a staff log: a fresh host document holding the records a test puts in, the part
// score and staff log opened on files, and the session's alerts. Score() checks that what
// was written, wrapped in one element, is a well-formed document.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "export/export_state.h"
#include "export/export_output.h"
#include "export/mapping_table.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_support.h"

extern "C" const ResourceTable PluginResources;

namespace writertest {

// A host record built field by field.
struct Record {
    std::vector<uint8_t> bytes;
    explicit Record(size_t size) : bytes(size, 0) {}
    Record& u16(unsigned offset, uint16_t value) {
        LeSetU16(bytes.data(), offset, value);
        return *this;
    }
    Record& u32(unsigned offset, uint32_t value) {
        LeSetU32(bytes.data(), offset, value);
        return *this;
    }
    // Text from `offset` on, with its terminating zero byte.
    Record& text(unsigned offset, const std::string& value) {
        if (bytes.size() < offset + value.size() + 1) bytes.resize(offset + value.size() + 1, 0);
        for (size_t i = 0; i < value.size(); ++i) bytes[offset + i] = (uint8_t)value[i];
        bytes[offset + value.size()] = 0;
        return *this;
    }
};

// A measure record with its flag word (+10) and its smart-shape word (+8).
inline std::vector<uint8_t> MeasureRecord(uint16_t flags, uint16_t shapeFlags = 0) {
    return Record(24).u16(10, flags).u16(8, shapeFlags).bytes;
}

// An entry record with its number, flags and marks.
inline std::vector<uint8_t> EntryRecord(uint32_t number, uint32_t flags, uint16_t marks = 0) {
    std::vector<uint8_t> entry(ENTRY_RECORD_SIZE, 0);
    SetEntryNumber(entry.data(), number);
    SetEntryFlags(entry.data(), flags);
    SetEntryMarks(entry.data(), marks);
    return entry;
}

class WriterFixture : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        MakeContext(&PluginResources);
        gExport = ExportState{};
        memset(&gMappingTables, 0, sizeof(gMappingTables));
        Restart();
    }
    void TearDown() override {
        CloseFiles();
        gExport = ExportState{};
        HostFixture::TearDown();
    }

    void Put(uint32_t tag, std::initializer_list<uint16_t> key, const std::vector<uint8_t>& data) {
        std::vector<uint16_t> words(key);
        words.resize(4, 0);
        doc.save(zhost::MakeKey(tag, words.data()), data.data(), data.size());
    }
    void Put(uint32_t tag, std::initializer_list<uint16_t> key, const Record& record) {
        Put(tag, key, record.bytes);
    }
    // A record keyed by an entry number (two words, low first) and an incident.
    void PutForEntry(uint32_t tag, uint32_t entry, uint16_t incident, const Record& record) {
        Put(tag, {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), incident}, record);
    }

    // What was written to the part score; it must parse as the content of one element.
    std::string Score() {
        CloseFiles();
        std::string score = testsupport::ReadFile(dir.file("part.szf"));
        std::string wrapped = dir.file("wrapped.xml");
        testsupport::WriteFile(
            wrapped, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><layer>" + score + "</layer>");
        std::string error;
        EXPECT_TRUE(testsupport::ParsesWithXerces(wrapped, &error)) << error << "\n" << score;
        return score;
    }
    std::string Log() {
        CloseFiles();
        return testsupport::ReadFile(dir.file("part.log"));
    }
    int32_t Found(int row) const { return stats.counters[row]; }
    int32_t Saved(int row) const { return stats.counters[kStatRows + row]; }
    const std::vector<zhost::AlertShown>& Alerts() { return zhost::CurrentSession().alerts; }

    // Writes a mapping table file and reads it as the driver does.
    void ReadTable(const std::string& content) {
        testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), content);
        ReadMappingTable(context, (dir.path() + "/").c_str());
    }

    ExportStatistics stats{};

    // Starts over with empty files, counters and alerts; the document stays.
    void Restart() {
        CloseFiles();
        stats = ExportStatistics{};
        zhost::CurrentSession().alerts.clear();
        ResetOutputFailures();
        gExport.score = fopen(dir.file("part.szf").c_str(), "w+");
        gExport.log = fopen(dir.file("part.log").c_str(), "w+");
        ASSERT_NE(gExport.score, nullptr);
        ASSERT_NE(gExport.log, nullptr);
    }

private:
    void CloseFiles() {
        CloseChecked(gExport.score);
        CloseChecked(gExport.log);
        gExport.score = nullptr;
        gExport.log = nullptr;
    }
};

}  // namespace writertest
