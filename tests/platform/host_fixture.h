// The host tests' fixture (a fresh document and silent session, tests/support/host_fixture.h)
// with short helpers that build a document through the host services as a plug-in would.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "host/entry_records.h"
#include "host/host_services.h"
#include "host/record_tags.h"
#include "platform/document.h"
#include "platform/session.h"
#include "tests/support/host_fixture.h"

const uint32_t kVer = HOST_INTERFACE_VERSION;

class HostTest : public testsupport::HostFixture {
protected:
    // Creates a staff with a host-chosen number; returns it.
    uint16_t AddStaff() {
        uint16_t key[2] = {0xFFFF, 0};
        EXPECT_EQ(HostCreateRecord(TAG_STAFF, key, nullptr, 66, kVer), 1);
        return key[0];
    }
    void AddMeasures(int count) {
        for (int i = 0; i < count; i++) {
            uint16_t key[2] = {0xFFFF, 0};
            EXPECT_EQ(HostCreateRecord(TAG_MEASURE, key, nullptr, 24, kVer), 1);
        }
    }
    bool Exists(uint32_t tag, std::vector<uint16_t> key) {
        uint32_t size = 0;
        return HostLoadRecord(tag, key.data(), nullptr, &size, kVer) != 0;
    }
    // Saves a frame of `durations.size()` single-note entries (duration, then the note's
    // displacement = index) into slot/measure/layer (0-based layer).
    void SaveEntries(int16_t slot, int16_t measure, int16_t layer, std::vector<int16_t> durations) {
        HostEntryFrame* frame = HostLoadEntryFrame(0, slot, measure, layer, 1, kVer);
        ASSERT_NE(frame, nullptr);
        int16_t start = frame->count;
        ASSERT_EQ(HostInsertEntries(frame, start, (int16_t)durations.size(), kVer), 1);
        for (size_t i = 0; i < durations.size(); i++) {
            uint8_t* entry = FrameEntry(frame->entries, start + (int)i);
            SetEntryDuration(entry, durations[i]);
            SetEntryFlags(entry, ENTRY_FLAG_NOTE);
            SetEntryNoteCount(entry, 1);
            SetNoteDisplacement(EntryNote(entry, 0), (int16_t)i);
        }
        HostSaveEntryFrame(frame, kVer);
        HostReleaseEntryFrame(frame, kVer);
    }
    // The entry numbers of a frame, in order (empty when the frame cannot be loaded).
    std::vector<uint32_t> EntryNumbers(int16_t slot, int16_t measure, int16_t layer) {
        std::vector<uint32_t> numbers;
        HostEntryFrame* frame = HostLoadEntryFrame(0, slot, measure, layer, 1, kVer);
        if (!frame) return numbers;
        for (int i = 0; i < frame->count; i++)
            numbers.push_back(EntryNumber(FrameEntry(frame->entries, i)));
        HostReleaseEntryFrame(frame, kVer);
        return numbers;
    }

    zhost::Document& document = doc;
};
