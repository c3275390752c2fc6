// The slot table behind object ids and the physics records: reuse, generations, stale pairs
// and the consistency check, under the churn a level reset causes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SlotTable.h"
#include "tests/support/EngineTest.h"

using engine::SlotTable;

// Exercises the slot table by itself and then through object handles. A slot number is reused
// after Free, so callers hold it together with the generation read at allocation, and Find returns
// null once the two no longer belong together. The first tests use the table directly; the last
// goes through GameObject, Ref and the frame that releases destroyed objects. Validate is called
// after the changes to check the table's own bookkeeping.
TEST(SlotTable, FreedSlotsAreReusedNewestFirstAndOldPairsGoStale) {
    SlotTable<std::vector<int>> table;
    const auto a = table.Allocate();
    const auto b = table.Allocate();
    const auto c = table.Allocate();
    // Gives the record a large buffer, so that its capacity can show after the reuse that the
    // record was not built anew.
    table[b].assign(100, 7);
    const auto genB = table.Generation(b);
    EXPECT_NE(genB, 0u);

    table.Free(b);
    // b is freed first and a last, so the next two allocations return a and then b.
    table.Free(a);
    EXPECT_FALSE(table.IsLive(b));
    EXPECT_EQ(table.Find(b, genB), nullptr) << "freeing ends the use at once";
    EXPECT_EQ(table.LiveCount(), 1u);
    EXPECT_TRUE(table.Validate());

    EXPECT_EQ(table.Allocate(), a);
    const auto again = table.Allocate();
    EXPECT_EQ(again, b);
    EXPECT_EQ(table.Find(again, genB), nullptr) << "the new use has a new generation";
    ASSERT_NE(table.Find(again, table.Generation(again)), nullptr);
    EXPECT_GE(table[again].capacity(), 100u) << "a reused record keeps its buffers";
    EXPECT_EQ(table.Allocate(), 3u) << "no free slot left: the table grows";
    EXPECT_TRUE(table.IsLive(c));
    EXPECT_FALSE(table.IsLive(-1));
    // A slot beyond the table is answered with false, so a caller may ask about a number it has
    // not checked.
    EXPECT_FALSE(table.IsLive(99));
    EXPECT_EQ(table.Find(99, 1), nullptr);
    EXPECT_TRUE(table.Validate());

    std::vector<std::uint32_t> live;
    table.ForEachLive([&](std::uint32_t slot, std::vector<int>&) { live.push_back(slot); });
    // The slots were last allocated in the order 2, 0, 1, 3, so the result shows that the visit
    // goes by slot number.
    EXPECT_EQ(live, (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST(SlotTable, ChurnKeepsTheFreeListAndCountsConsistent) {
    SlotTable<int> table;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> held; // slot, generation
    // Each round adds 7 and frees about half. Round 0 frees 4 of 7, round 1 frees 5 of 10, and
    // from round 4 on it is 7 of 14.
    for (int round = 0; round < 50; ++round) {
        for (int k = 0; k < 7; ++k) {
            const auto slot = table.Allocate();
            table[slot] = round;
            held.emplace_back(slot, table.Generation(slot));
        }
        // Free every other one held, oldest first, as a scene reset frees in its own order.
        for (std::size_t i = round % 2; i < held.size(); i += 2)
            table.Free(held[i].first);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;
        for (std::size_t i = 0; i < held.size(); ++i) {
            // Must use the opposite parity to the loop that frees: in an even round the odd
            // positions are kept, in an odd round the even ones.
            if (i % 2 != static_cast<std::size_t>(round % 2))
                kept.push_back(held[i]);
            else
                EXPECT_EQ(table.Find(held[i].first, held[i].second), nullptr);
        }
        held = kept;
        // Stops at the first inconsistent round, since later rounds would only repeat the failure.
        ASSERT_TRUE(table.Validate()) << "round " << round;
        ASSERT_EQ(table.LiveCount(), held.size());
    }
    for (const auto& [slot, generation] : held)
        EXPECT_NE(table.Find(slot, generation), nullptr);
    // 350 allocations are made in all but at most 14 are live at once, so even this loose limit
    // can only be met by reuse.
    EXPECT_LT(table.SlotCount(), 50u * 7u) << "freed slots were reused";
}

class ObjectTableTest : public enginetest::EngineTest {};

TEST_F(ObjectTableTest, HandlesOfDestroyedObjectsStayEmptyWhenTheirSlotIsReused) {
    std::vector<engine::Ref<engine::GameObject>> old;
    for (int i = 0; i < 5; ++i)
        old.emplace_back(engine::GameObject::Create("old" + std::to_string(i)));
    for (auto& ref : old)
        engine::Destroy(*ref);
    Frames(1); // memory goes at the end of the frame; the slots become free
    EXPECT_TRUE(engine::ObjectTable::Validate());
    std::vector<engine::Ref<engine::GameObject>> fresh;
    for (int i = 0; i < 5; ++i)
        fresh.emplace_back(engine::GameObject::Create("new" + std::to_string(i)));
    int reused = 0;
    for (const auto& ref : old) {
        EXPECT_FALSE(ref);
        // Compares the index alone, over all pairs of old and new handles. Where it matches, the
        // old handle must still read as empty, so the index cannot be what decides that.
        for (const auto& f : fresh)
            reused += f.Id().index == ref.Id().index;
    }
    EXPECT_GT(reused, 0) << "the new objects took freed slots";
    for (const auto& ref : fresh)
        EXPECT_TRUE(ref);
    EXPECT_TRUE(engine::ObjectTable::Validate());
}
