// The play record keeps the latest plays, oldest first, and stops growing at its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "tests/platform/support/CountedNew.h"

using engine::PlayedClip;
using engine::PlayRecord;

// The case list walks a ring of three entries through part-filled, exactly full, one past full and
// wrapped several times.
TEST(PlayRecord, KeepsTheLatestEntriesOldestFirstOnceItWrapsAround) {
    PlayRecord record(3);
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(record.begin(), record.end());
    struct Case {
        int plays;
        std::vector<std::string> kept;
    };
    int played = 0;
    for (const Case& c : {Case{2, {"0", "1"}}, Case{3, {"0", "1", "2"}}, Case{4, {"1", "2", "3"}},
                          Case{8, {"5", "6", "7"}}}) {
        // `played` outlives each case, so plays add up: going from 4 to 8 appends "4" to "7", and
        // the limit of 3 leaves "5", "6", "7".
        for (; played < c.plays; ++played)
            record.Next().clip = std::to_string(played);
        std::vector<std::string> seen;
        for (const PlayedClip& p : record)
            seen.push_back(p.clip);
        EXPECT_EQ(seen, c.kept) << "after " << c.plays << " plays";
        EXPECT_EQ(record.size(), c.kept.size());
        EXPECT_EQ(record.front().clip, c.kept.front());
        EXPECT_EQ(record.back().clip, c.kept.back());
        // Indexing counts from the oldest kept play, not from a storage slot: after 4 plays,
        // record[1] is "2".
        EXPECT_EQ(record[1].clip, c.kept[1]);
    }
}

// A long session plays thousands of sounds: only the first play takes memory for the record.
TEST(PlayRecord, OnlyTheFirstPlayTakesMemoryUpToAndPastTheLimit) {
    PlayRecord record(1000);
    // Made before counting starts, so the memory the first play takes stays out of the count.
    record.Next().clip = "coin";
    long allocations = 0;
    {
        testalloc::CountAllocations count;
        // Passes the limit of 1000 twice, so reused entries are measured as well as new ones.
        for (int i = 0; i < 2500; ++i) {
            PlayedClip& entry = record.Next();
            entry.clip.assign("coin");
            entry.source.assign("SoundManager");
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(record.size(), 1000u);
}
