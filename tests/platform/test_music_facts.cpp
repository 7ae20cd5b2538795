// The host's music facts against the host's own tables, row by row, once: every module that
// reads them is tested against host/music_facts.h rather than against copies of these rows.
#include <gtest/gtest.h>

#include "host/music_facts.h"

namespace {

TEST(HostMusicFacts, EveryClef) {
    struct Row {
        int number;
        int positionOffset;
        int baseOffset;
    };
    const Row kRows[] = {
        {0, 0, 0},   {1, 6, 6},   {2, 8, 8},   {3, 12, 12}, {4, 0, 0},   {5, 7, 0},
        {6, 19, 12}, {7, 10, 10}, {8, -2, 12}, {9, 15, 8},  {10, 4, 4},  {11, 2, 2},
        {12, 0, 0},  {13, -7, 0}, {14, 5, 12}, {15, 0, 0},  {101, 0, 0},
    };
    ASSERT_EQ(HOST_CLEF_COUNT, sizeof kRows / sizeof kRows[0]);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.number);
        const HostClefFacts* facts = HostFindClef(row.number);
        ASSERT_NE(facts, nullptr);
        EXPECT_EQ(facts->positionOffset, row.positionOffset);
        EXPECT_EQ(facts->baseOffset, row.baseOffset);
    }
    for (int unknown : {-1, 16, 100, 102}) EXPECT_EQ(HostFindClef(unknown), nullptr) << unknown;
    // Middle C sits on the treble staff's first ledger line below, and an unknown clef reads
    // as treble.
    EXPECT_EQ(HostStaffPosition(0, 0), -2);
    EXPECT_EQ(HostStaffPosition(3, 0), 10);
    EXPECT_EQ(HostStaffPosition(16, 0), -2);
}

TEST(HostMusicFacts, EveryKeyTonicAndAlteration) {
    // By accidental count -7 .. 7: the major and the minor tonic, and the letters the
    // signature alters (C D E F G A B).
    struct Row {
        int majorTonic;
        int minorTonic;
        int alteration[7];
    };
    const Row kRows[15] = {
        {0, 5, {-1, -1, -1, -1, -1, -1, -1}}, {4, 2, {-1, -1, -1, 0, -1, -1, -1}},
        {1, 6, {0, -1, -1, 0, -1, -1, -1}},   {5, 3, {0, -1, -1, 0, 0, -1, -1}},
        {2, 0, {0, 0, -1, 0, 0, -1, -1}},     {6, 4, {0, 0, -1, 0, 0, 0, -1}},
        {3, 1, {0, 0, 0, 0, 0, 0, -1}},       {0, 5, {0, 0, 0, 0, 0, 0, 0}},
        {4, 2, {0, 0, 0, 1, 0, 0, 0}},        {1, 6, {1, 0, 0, 1, 0, 0, 0}},
        {5, 3, {1, 0, 0, 1, 1, 0, 0}},        {2, 0, {1, 1, 0, 1, 1, 0, 0}},
        {6, 4, {1, 1, 0, 1, 1, 1, 0}},        {3, 1, {1, 1, 1, 1, 1, 1, 0}},
        {0, 5, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (int count = -7; count <= 7; ++count) {
        SCOPED_TRACE(count);
        const Row& row = kRows[count + 7];
        EXPECT_EQ(HostKeyTonic(count, 0), row.majorTonic);
        EXPECT_EQ(HostKeyTonic(count, 1), row.minorTonic);
        for (int letter = 0; letter < 7; ++letter)
            EXPECT_EQ(HostKeyAlteration(count, letter), row.alteration[letter]) << letter;
    }
    EXPECT_EQ(HostKeyTonic(8, 0), 0);
    EXPECT_EQ(HostKeyTonic(1, 2), 0);
    // Beyond seven every letter is altered.
    for (int letter = 0; letter < 7; ++letter) {
        EXPECT_EQ(HostKeyAlteration(9, letter), 1);
        EXPECT_EQ(HostKeyAlteration(-128, letter), -1);
    }
}

TEST(HostMusicFacts, EveryBeat) {
    struct Row {
        int beatDuration;
        int multiplier;
        int denominator;
    };
    const Row kRows[] = {
        {128, 1, 32}, {192, 3, 64}, {256, 1, 16}, {384, 3, 32}, {512, 1, 8},  {768, 3, 16},
        {1024, 1, 4}, {1536, 3, 8}, {2048, 1, 2}, {3072, 3, 4}, {4096, 1, 1},
    };
    ASSERT_EQ(sizeof kHostBeats / sizeof kHostBeats[0], sizeof kRows / sizeof kRows[0]);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.beatDuration);
        const HostBeatFacts* beat = HostFindBeat(row.beatDuration);
        ASSERT_NE(beat, nullptr);
        EXPECT_EQ(beat->multiplier, row.multiplier);
        EXPECT_EQ(beat->denominator, row.denominator);
    }
    for (int odd : {0, 640, 8192}) EXPECT_EQ(HostFindBeat(odd), nullptr) << odd;
}

}  // namespace
