/*
 * Tests TOCollection and TOSortedCollection with a small Number item. Numbers orders by value and
 * allows or refuses duplicates, and values() encodes each item as value*10+tag, so the relative
 * order of equal items can be seen. The tests cover search results, insertion order, limit growth
 * and clamping, and the run-time errors that end the program.
 */
#include "importer/kernel/collection.h"

#include <gtest/gtest.h>

namespace {

using namespace qx::imp;

struct Number {
    int value;
    int tag = 0;
};

class Numbers : public TOSortedCollection<Number> {
public:
    // The first constructor argument is the starting limit and the second is the growth delta, as
    // the limit test shows.
    Numbers(bool allow_duplicates) : TOSortedCollection<Number>(2, 2) { duplicates = allow_duplicates; }
    // Gives -1, 0 or 1 from two comparisons, so extreme values cannot overflow as a subtraction
    // could.
    int Compare(const Number* a, const Number* b) const override { return (a->value > b->value) - (a->value < b->value); }

    std::vector<int> values() const
    {
        std::vector<int> out;
        // For example, value 20 with tag 2 gives 202.
        For_Each([&](const Number& n) { out.push_back(n.value * 10 + n.tag); });
        return out;
    }
};

void fill(Numbers& list, std::initializer_list<int> values)
{
    for (int v : values) {
        auto item = std::make_unique<Number>(Number{v, 0});
        list.Insert(std::move(item));
    }
}

TEST(Collection, SearchGivesTheEqualItemOrTheInsertionPoint)
{
    struct Case {
        bool duplicates;
        int key;
        bool found;
        int index;
    };
    // Items 10, 20, 20, 20, 30 (with duplicates) or 10, 20, 30 (without).
    const Case cases[] = {
        {true, 20, true, 1}, {true, 5, false, 0}, {true, 25, false, 4}, {true, 35, false, 5},
        {false, 20, true, 1}, {false, 30, true, 2}, {false, 15, false, 1},
    };
    for (const Case& c : cases) {
        Numbers list(c.duplicates);
        // Without duplicates, the second and third 20 are refused, leaving 10, 20, 30.
        fill(list, {20, 10, 30, 20, 20});
        const Number key{c.key};
        std::int32_t index = -1;
        // Key 25 with duplicates is not found and gives index 4, just before 30.
        EXPECT_EQ(list.Search(&key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key << (c.duplicates ? " with duplicates" : "");
    }
}

TEST(Collection, InsertKeepsOrderAndRefusesAnEqualItemWithoutDuplicates)
{
    Numbers list(false);
    fill(list, {30, 10, 20});
    auto again = std::make_unique<Number>(Number{20, 7});
    // A refused insert leaves the item with the caller; the unique_ptr still holds it, with its
    // tag intact.
    EXPECT_FALSE(list.Insert(std::move(again)));
    ASSERT_TRUE(again) << "the caller keeps the refused item";
    EXPECT_EQ(again->tag, 7);
    EXPECT_EQ(list.values(), (std::vector<int>{100, 200, 300}));

    Numbers dup(true);
    fill(dup, {20, 10});
    auto first = std::make_unique<Number>(Number{20, 1});
    auto second = std::make_unique<Number>(Number{20, 2});
    const Number* second_item = second.get();
    // Each equal item goes before the others, so tag 1 lands before tag 0 and tag 2 before tag 1,
    // giving 202, 201, 200.
    dup.Insert(std::move(first));
    dup.Insert(std::move(second));
    // An equal item goes before its equals: the search lands on the first of them.
    EXPECT_EQ(dup.values(), (std::vector<int>{100, 202, 201, 200}));
    EXPECT_EQ(dup.Index_Of(second_item), 1);
    const Number stranger{20};
    // Index_Of matches the item's address, not its value, so an equal item held elsewhere gives
    // -1.
    EXPECT_EQ(dup.Index_Of(&stranger), -1);
}

TEST(Collection, LimitGrowsByDeltaAndStaysAboveTheCount)
{
    TOCollection<Number> list(1, 3);
    EXPECT_EQ(list.Limit(), 1);
    list.Insert(std::make_unique<Number>(Number{1}));
    list.Insert(std::make_unique<Number>(Number{2}));
    // A limit of 1 is full after one insert, so the second insert grows it by the delta of 3, to
    // 4.
    EXPECT_EQ(list.Limit(), 4);
    list.Set_Limit(0);
    // A limit below the count is raised to the count, here 2.
    EXPECT_EQ(list.Limit(), 2);
    list.Set_Limit(0x7FFFFFFF);
    // A huge request is clamped to kMaxLimit.
    EXPECT_EQ(list.Limit(), TOCollection<Number>::kMaxLimit);
    list.Insert_At(0, std::make_unique<Number>(Number{0}));
    EXPECT_EQ(list.Item_At(0)->value, 0);
    EXPECT_EQ(list.Index_Of(list.Item_At(2)), 2);
    auto items = list.Delete_All();
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(list.Count(), 0);
}

// Caller errors end the program with their run-time error number.
TEST(CollectionDeathTest, CallerErrorsEndTheProgram)
{
    // In the threadsafe style, each death check runs in a fresh run of the test program rather
    // than a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A delta of 0 means the collection never grows, so a second item dies with error 214.
    TOCollection<Number> fixed(1, 0);
    fixed.Insert(std::make_unique<Number>(Number{1}));
    EXPECT_DEATH(fixed.Insert(std::make_unique<Number>(Number{2})), "Runtime error 214");
    EXPECT_DEATH(fixed.Item_At(1), "Runtime error 213");
    EXPECT_DEATH(fixed.Insert_At(3, std::make_unique<Number>(Number{2})), "Runtime error 213");
    // Without a Compare of its own, a lone item needs no comparison, but ordering a second item
    // ends the program with 211.
    TOSortedCollection<Number> no_order(2, 2);
    no_order.Insert(std::make_unique<Number>(Number{1}));
    EXPECT_DEATH(no_order.Insert(std::make_unique<Number>(Number{2})), "Runtime error 211");
}

}  // namespace
