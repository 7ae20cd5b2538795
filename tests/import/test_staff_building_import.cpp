// Whole score documents through the import command: the staves, measures, signatures,
// repeats and figures they leave in the stand-in host's document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "import/import_driver.h"
#include "import/import_state.h"
#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/host_fixture.h"
#include "tests/support/test_support.h"

extern "C" const ResourceTable PluginResources;

namespace {

class BuildImportTest : public testsupport::HostFixture {
protected:
    // Copies the fixture files into the temporary folder (the report log lands beside them)
    // and imports the first one through the import dialog.
    void ImportFixture(const std::string& folder, const std::vector<std::string>& files) {
        for (const std::string& name : files)
            testsupport::WriteFile(
                dir.file(name), testsupport::ReadFile(testsupport::TestDataDir() +
                                                      "/import/fixtures/" + folder + "/" + name));
        zhost::CurrentSession().dialogScript.push_back(
            {zhost::DialogAction::Type, dir.file(files[0])});
        ShowImportDialog(MakeContext(&PluginResources), 0);
    }

    zhost::Bytes Record(uint32_t tag, std::vector<uint16_t> words) const {
        words.resize(4, 0);
        const zhost::Bytes* bytes = doc.find(zhost::MakeKey(tag, words.data()));
        return bytes ? *bytes : zhost::Bytes();
    }
    std::vector<zhost::Bytes> Entries(int slot, int measure, int layer = 1) const {
        std::vector<zhost::Bytes> entries;
        const zhost::Bytes* frame = doc.frame(doc.staffOfSlot(slot), measure, layer);
        if (frame == nullptr) return entries;
        for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size(); at += ENTRY_RECORD_SIZE)
            entries.emplace_back(frame->begin() + at, frame->begin() + at + ENTRY_RECORD_SIZE);
        return entries;
    }
    static int16_t Alteration(const zhost::Bytes& entry, int note = 0) {
        return NoteAlteration(EntryNoteConst(entry.data(), note));
    }
    std::string StaffName(int slot) const {
        int16_t text = LeGetS16(Record(TAG_STAFF, {(uint16_t)doc.staffOfSlot(slot), 0}).data(), 30);
        zhost::Bytes block = Record(TAG_TEXT_BLOCK, {(uint16_t)text, 0});
        return block.empty() ? "" : std::string(reinterpret_cast<const char*>(block.data()));
    }
};

TEST_F(BuildImportTest, PartsOfThreeAndFiveMeasuresShareTheMeasures) {
    ImportFixture("build_two_parts", {"Duet.zdf", "1.Duet.szf", "2.Duet.szf"});
    EXPECT_TRUE(zhost::CurrentSession().alerts.empty());
    EXPECT_EQ(testsupport::ReadFile(dir.file("report.log")), "");

    ASSERT_EQ(doc.slots().size(), 2u);
    EXPECT_EQ(doc.measureCount(), 5);
    EXPECT_EQ(StaffName(1), "^font(Times New Roman,8192)^size(12)^efx(plain)Violin");
    EXPECT_EQ(StaffName(2), "^font(Times New Roman,8192)^size(12)^efx(plain)Cello");

    // Staff 1: a dotted half F natural; a rest and a chord with a diamond head; a dotted rest.
    auto first = Entries(1, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(EntryDuration(first[0].data()), 3072);
    EXPECT_EQ(Alteration(first[0]), -1);
    auto second = Entries(1, 2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(EntryPosition(second[1].data()), 1024);
    ASSERT_EQ(EntryNoteCount(second[1].data()), 2);
    uint32_t chord = EntryNumber(second[1].data());
    zhost::Bytes head =
        Record(TAG_NOTEHEAD, {(uint16_t)(chord & 0xFFFF), (uint16_t)(chord >> 16), 0});
    ASSERT_EQ(head.size(), 10u);
    EXPECT_EQ(LeGetU16(head.data(), NOTEHEAD_OFF_GLYPH), 0xE1);
    EXPECT_EQ(Entries(1, 3).size(), 1u);
    EXPECT_TRUE(Entries(1, 4).empty());
    EXPECT_TRUE(Entries(1, 5).empty());

    // Staff 2 in the bass clef, G major.
    auto bass = Entries(2, 1);
    ASSERT_EQ(bass.size(), 1u);
    EXPECT_EQ(NoteDisplacement(EntryNoteConst(bass[0].data(), 0)), -14);
    EXPECT_EQ(Entries(2, 5).size(), 1u);

    // The measures carry the signatures and barlines the later document wrote.
    zhost::Bytes m1 = Record(TAG_MEASURE, {1, 0}), m4 = Record(TAG_MEASURE, {4, 0});
    EXPECT_EQ(LeGetU16(m1.data(), 2), 0x0001);
    EXPECT_EQ(LeGetS16(m1.data(), 4), 3);
    EXPECT_EQ(LeGetS16(m1.data(), 6), 1024);
    EXPECT_EQ(LeGetU16(m4.data(), 2), 0x0002);
    EXPECT_EQ(LeGetS16(m4.data(), 4), 4);
    EXPECT_EQ(LeGetU16(m1.data(), 10) & 0xFF, 0x18);
    EXPECT_EQ(LeGetU16(Record(TAG_MEASURE, {2, 0}).data(), 10) & 0xFF, 0x14);
    EXPECT_EQ(LeGetU16(Record(TAG_MEASURE, {5, 0}).data(), 10) & 0xFF, 0x50);
    zhost::Bytes repeat = Record(TAG_BACKWARD_REPEAT, {2, 0});
    ASSERT_EQ(repeat.size(), 24u);
    EXPECT_EQ(LeGetS16(repeat.data(), 4), 1);

    // Clefs are kept per staff and measure.
    EXPECT_EQ(LeGetS16(Record(TAG_STAFF_MEASURE, {(uint16_t)doc.staffOfSlot(1), 1, 0}).data(), 0),
              0);
    EXPECT_EQ(LeGetS16(Record(TAG_STAFF_MEASURE, {(uint16_t)doc.staffOfSlot(2), 4, 0}).data(), 0),
              1);
    EXPECT_TRUE(Record(TAG_STAFF_MEASURE, {(uint16_t)doc.staffOfSlot(1), 4, 0}).empty());
}

// The exporter writes an accidental only where the notation shows one; the notes after it in
// the measure carry it without an element.
TEST_F(BuildImportTest, AccidentalsHoldToTheEndOfTheMeasure) {
    ImportFixture("build_held_accidentals", {"1.Held.szf"});
    EXPECT_TRUE(zhost::CurrentSession().alerts.empty());
    auto layer1 = Entries(1, 1, 1);
    ASSERT_EQ(layer1.size(), 4u);
    EXPECT_EQ(Alteration(layer1[0]), -1);  // F natural
    EXPECT_EQ(Alteration(layer1[1]), -1);  // F natural again, without an accidental
    EXPECT_EQ(Alteration(layer1[2]), 0);   // F sharp an octave higher
    EXPECT_EQ(Alteration(layer1[3], 0), -1);
    EXPECT_EQ(Alteration(layer1[3], 1), 0);
    auto layer2 = Entries(1, 1, 2);
    ASSERT_EQ(layer2.size(), 1u);
    EXPECT_EQ(Alteration(layer2[0]), 0);
    auto next = Entries(1, 2, 1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(Alteration(next[0]), 0);
}

}  // namespace
