// The record store against an ordered map: random inserts, rewrites and erases over a small
// key space keep long probe runs and wrap-arounds busy, where a slip in the erase (which
// moves later records of a run into the gap) would lose or misplace a record.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "platform/record_store.h"

namespace {

using zhost::Bytes;
using zhost::RecordKey;
using zhost::RecordStore;

RecordKey Key(uint32_t tag, uint8_t length, uint16_t a, uint16_t b, uint16_t c) {
    RecordKey key;
    key.tag = tag;
    key.length = length;
    key.words[0] = a;
    key.words[1] = b;
    key.words[2] = length == 3 ? c : 0;
    return key;
}

using Reference = std::map<std::tuple<uint32_t, int, uint16_t, uint16_t, uint16_t>, Bytes>;

void ExpectSame(const RecordStore& store, const Reference& reference) {
    ASSERT_EQ(store.size(), reference.size());
    for (const auto& kv : reference) {
        auto [tag, length, a, b, c] = kv.first;
        const Bytes* held = store.find(Key(tag, (uint8_t)length, a, b, c));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(*held, kv.second);
    }
    size_t visited = 0;
    store.forEach([&](const RecordKey&, const Bytes&) { visited++; });
    EXPECT_EQ(visited, reference.size());
}

TEST(RecordStore, KeepsWhatAMapKeepsThroughInsertsAndErases) {
    std::mt19937 random(7);
    RecordStore store;
    Reference reference;
    EXPECT_EQ(store.find(Key(1, 2, 1, 0, 0)), nullptr);
    EXPECT_FALSE(store.erase(Key(1, 2, 1, 0, 0)));
    for (int step = 0; step < 60000; ++step) {
        uint32_t tag = 1 + random() % 3;
        uint8_t length = tag == 3 ? 3 : 2;
        uint16_t a = random() % 40, b = random() % 20, c = random() % 3;
        RecordKey key = Key(tag, length, a, b, c);
        auto name = std::make_tuple(tag, (int)length, a, b, length == 3 ? c : (uint16_t)0);
        // Erase more often than insert in the second half, so the store also shrinks to empty.
        bool erase = random() % 100 < (step < 30000 ? 30 : 70);
        if (erase) {
            EXPECT_EQ(store.erase(key), reference.erase(name) == 1);
        } else {
            Bytes bytes = {(uint8_t)step, (uint8_t)(step >> 8), (uint8_t)a};
            store.bytesFor(key) = bytes;
            reference[name] = bytes;
        }
        if (step % 5000 == 0) ExpectSame(store, reference);
    }
    ExpectSame(store, reference);
    // The words past a key's length are not part of its name.
    RecordKey twoWords = Key(9, 2, 5, 6, 0);
    store.bytesFor(twoWords) = {1};
    twoWords.words[2] = 77;
    ASSERT_NE(store.find(twoWords), nullptr);
}

}  // namespace
