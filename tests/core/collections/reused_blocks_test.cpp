// Collections loaded into the blocks that dropped ones gave back hold their own entries and texts, however many
// take blocks at once; the blocks kept for reuse stay within their limit; and a glossary's load hands back to
// the system the kept blocks it did not take.
#include "core/collections/collections.h"
#include "core/glossary/glossary_fixture.h"

#include <algorithm>
#include <memory>

namespace {

using Strings = std::vector<std::string>;

struct Load {
    int count;
    char tag;
    size_t text_size;
};

std::string long_form_of(const Load& load, int i)
{
    std::string text = load.tag + std::to_string(i);
    text.resize(load.text_size, load.tag);
    return text;
}

// Entries inserted as a glossary's load inserts them (their texts copied into the collection's blocks); every
// seventh one has a display form.
std::unique_ptr<qx::phraseCollectionT> loaded(const Load& load)
{
    auto collection = std::make_unique<qx::phraseCollectionT>();
    collection->Keep_Load_Index();
    for (int i = 0; i < load.count; ++i) {
        const std::string text = long_form_of(load, i);
        collection->Insert("p" + std::to_string(i), text, i % 7 == 0 ? "shown " + text : "", 0);
    }
    collection->Drop_Load_Index();
    return collection;
}

Strings held(const qx::pairCollectionT& collection)
{
    Strings out;
    for (int32_t i = 0; i < collection.Count(); ++i) {
        const qx::pairT& e = collection[i];
        out.push_back(e.short_form + "=" + e.long_form + "|" + e.display_form);
    }
    std::sort(out.begin(), out.end());
    return out;
}

Strings expected(const Load& load)
{
    Strings out;
    for (int i = 0; i < load.count; ++i) {
        const std::string text = long_form_of(load, i);
        out.push_back("p" + std::to_string(i) + "=" + text + "|" + (i % 7 == 0 ? "shown " + text : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ReusedBlocksTest : public qxtest::GlossaryStoreTest {
protected:
    ReusedBlocksTest() { qx::Release_Spare_Blocks(); }
    ~ReusedBlocksTest() override { qx::Release_Spare_Blocks(); }
};

TEST_F(ReusedBlocksTest, CollectionsLoadedIntoDroppedOnesBlocksHoldTheirOwnEntries)
{
    struct Case {
        const char* name;
        Load dropped;
        std::vector<Load> then;  // loaded after the drop, all alive together
    };
    const std::vector<Case> cases = {
        {"shorter texts", {3000, 'a', 300}, {{3000, 'b', 40}}},
        {"longer texts than the blocks given back hold", {2000, 'a', 40}, {{2000, 'b', 900}}},
        {"more entries", {1000, 'a', 100}, {{5000, 'b', 100}}},
        {"two collections at once", {3000, 'a', 300}, {{1500, 'b', 300}, {1500, 'c', 250}}},
        {"three small ones", {4000, 'a', 120}, {{10, 'b', 5}, {1100, 'c', 120}, {2, 'd', 3000}}},
        // Past a megabyte of entries and of texts a collection's blocks are cut from larger chunks.
        {"a large one into a large one's blocks", {25000, 'a', 60}, {{26000, 'b', 70}}},
        {"two large ones into one large one's blocks", {25000, 'a', 60}, {{22000, 'b', 50}, {21000, 'c', 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Release_Spare_Blocks();
        loaded(c.dropped).reset();
        const size_t given_back = qx::Spare_Block_Bytes();
        EXPECT_GT(given_back, 0u);
        std::vector<std::unique_ptr<qx::phraseCollectionT>> alive;
        for (const Load& load : c.then)
            alive.push_back(loaded(load));
        EXPECT_LT(qx::Spare_Block_Bytes(), given_back);
        for (size_t i = 0; i < alive.size(); ++i)
            EXPECT_EQ(held(*alive[i]), expected(c.then[i])) << "collection " << i;
        // Entries edited after the load own their texts; the blocks stay the collection's until it goes.
        alive.front()->Delete_At(0);
        alive.front()->Insert("zz", "an edit", "", 0);
        EXPECT_EQ(alive.front()->Count(), c.then.front().count);
    }
}

// The end of a load hands back to the system what its last blocks did not fill: whatever the load wrote stays,
// and entries made afterwards (and a second load's texts) go where the first load stopped and beyond.
TEST_F(ReusedBlocksTest, WhatALoadLeftUnfilledTakesLaterEntries)
{
    struct Case {
        const char* name;
        Load first;
        int added_after;  // entries inserted after the load
        Load second;      // then loaded again into the same collection
    };
    const std::vector<Case> cases = {
        {"a small load", {300, 'a', 30}, 200, {100, 'b', 20}},
        {"entries and texts cut from chunks", {25000, 'a', 70}, 3000, {2000, 'b', 60}},
        {"a load ending on a block's last entry", {20 * 1024, 'a', 64}, 1500, {1, 'b', 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Release_Spare_Blocks();
        std::unique_ptr<qx::phraseCollectionT> collection = loaded(c.first);
        Strings want = expected(c.first);
        for (int i = 0; i < c.added_after; ++i) {
            const std::string text = "added " + std::to_string(i);
            collection->Insert("q" + std::to_string(i), text, "", 0);
            want.push_back("q" + std::to_string(i) + "=" + text + "|");
        }
        collection->Keep_Load_Index();
        for (int i = 0; i < c.second.count; ++i)
            collection->Insert("r" + std::to_string(i), long_form_of(c.second, i), "", 0);
        collection->Drop_Load_Index();
        for (int i = 0; i < c.second.count; ++i)
            want.push_back("r" + std::to_string(i) + "=" + long_form_of(c.second, i) + "|");
        std::sort(want.begin(), want.end());
        EXPECT_EQ(held(*collection), want);
    }
}

TEST_F(ReusedBlocksTest, KeepsAtMostItsLimit)
{
    // Each text fills a text block of its own.
    const int count = static_cast<int>(qx::kSpareBlockLimit / qx::kTextBlockBytes) + 4;
    loaded({count, 'a', qx::kTextBlockBytes - 64}).reset();
    EXPECT_GT(qx::Spare_Block_Bytes(), 0u);
    EXPECT_LE(qx::Spare_Block_Bytes(), qx::kSpareBlockLimit);
    qx::Release_Spare_Blocks();
    EXPECT_EQ(qx::Spare_Block_Bytes(), 0u);
}

TEST_F(ReusedBlocksTest, AGlossarysLoadHandsBackWhatItDidNotTake)
{
    loaded({4000, 'a', 200}).reset();
    ASSERT_GT(qx::Spare_Block_Bytes(), 0u);
    const std::string path =
        write_lines("small.glo", {"[Glossary Small]", "", "[Words]", "", "t\tthe", "", "[Phrases]", "",
                                  "ab\tabout", "ty\tthank you", "", "[end]"});
    qx::glossaryT glossary(path, qx::kGeneralGlossary);
    EXPECT_EQ(entries(glossary.words.get()), (Strings{"t=the#0"}));
    EXPECT_EQ(entries(glossary.phrases.get()), (Strings{"ab=about#0", "ty=thank you#0"}));
    EXPECT_EQ(qx::Spare_Block_Bytes(), 0u);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
