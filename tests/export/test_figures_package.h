// Whole export runs for the figure and horizontal cases: a document built with the score
// builder, the user typing the package path, and the part scores and staff logs compared
// byte for byte with the expected files under tests/export/expected/<case>/. Every
// document of the package must parse with Xerces-C++.
//
// Setting ZORVE_UPDATE_EXPECTED=1 rewrites the expected files from the output; read every
// changed line against the format before committing it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "export/export_state.h"
#include "export/export_score.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/score_builder.h"
#include "tests/support/expectations.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_support.h"

extern "C" const ResourceTable PluginResources;

namespace figuretest {

using testsupport::EntrySpec;
using testsupport::NoteSpec;

class PackageFixture : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        UseOwnRegistry();
        WriteEmptyMappingTable();
        MakeContext(&PluginResources);
    }

    // Exports slots first..last, measures 1..lastMeasure, up to `endPosition` in the last.
    void Export(int16_t lastSlot, int16_t lastMeasure, int32_t endPosition = REGION_POSITION_END) {
        SelectionRegion region{};
        region.startSlot = 1;
        region.startMeasure = 1;
        region.endSlot = lastSlot;
        region.endMeasure = lastMeasure;
        region.endPosition = endPosition;
        zhost::CurrentSession().dialogScript.push_back(
            {zhost::DialogAction::Type, dir.file("song")});
        ExportScore(context, &region, nullptr);
    }

    // The part score and staff log of each slot against the expected files of `caseName`;
    // every score document of the package must be well-formed.
    void ExpectParts(const std::string& caseName, int slots) {
        std::string package = dir.file("song.zdf");
        std::string expected = testsupport::TestDataDir() + "/export/expected/" + caseName;
        testsupport::ExpectWellFormedPackage(package);
        for (int slot = 1; slot <= slots; ++slot) {
            for (const char* kind : {"szf", "log"}) {
                std::string name = std::to_string(slot) + ".song." + kind;
                std::string written = testsupport::ReadFile(package + "/" + name);
                ASSERT_FALSE(written.empty()) << name;
                testsupport::ExpectSameAsExpected(written, expected + "/" + name,
                                                  caseName + "/" + name);
            }
        }
    }

    // The entry number the host gave entry `index` of a frame (layer 1..4).
    uint32_t EntryNumberAt(int16_t staff, int measure, int layer, int index) {
        const zhost::Bytes* frame = doc.frame(staff, measure, layer);
        if (frame == nullptr || (size_t)(index + 1) * ENTRY_RECORD_SIZE > frame->size()) return 0;
        return EntryNumber(frame->data() + index * ENTRY_RECORD_SIZE);
    }

    // A record of 16-bit fields {offset, value}.
    static std::vector<uint8_t> Fields(size_t size,
                                       std::vector<std::pair<unsigned, uint16_t>> fields) {
        std::vector<uint8_t> data(size, 0);
        for (const auto& f : fields) LeSetU16(data.data(), f.first, f.second);
        return data;
    }

    // A report number by its dialog item; -1 when no report was shown.
    int32_t ReportNumber(int item) {
        const auto& reports = zhost::CurrentSession().reports;
        if (reports.empty()) return -1;
        auto it = reports.back().numbers.find(item);
        return it == reports.back().numbers.end() ? -1 : it->second;
    }

    testsupport::ScoreBuilder score{doc};
};

// A note of one or more notes, each with displacement, alteration and note flags.
inline EntrySpec Figure(int16_t duration, std::vector<NoteSpec> notes, uint32_t flags = 0,
                        uint16_t marks = 0) {
    EntrySpec entry;
    entry.duration = duration;
    entry.flags = flags | ENTRY_FLAG_NOTE;
    entry.marks = marks;
    entry.notes = std::move(notes);
    return entry;
}

}  // namespace figuretest
