/*
 * Pins down what plat::TList promises when elements are added, removed or cleared, above all while
 * a range-for is walking it. The enumeration tests change the list from inside the loop at a
 * chosen value, log the values visited, and compare that log and what remains with the expected
 * numbers. Elements are shared_ptrs, so a test can keep its own reference to remove an element by
 * identity, or give it up to see how long the list keeps the element alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/list.h"

using plat::TList;

namespace {
struct Item {
    int n;
};
using P = std::shared_ptr<Item>;

// Given an empty items vector, items[i]->n equals i, so tests can pick an element by its number.
// The vector is a second owner beside the list.
void fill(TList<Item>& l, int count, std::vector<P>& items) {
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_shared<Item>(Item{i}));
        l.AddLast(items.back());
    }
}
}  // namespace

TEST(TList, AddFirstAddLastCountLast) {
    TList<Item> l;
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_EQ(l.Last(), nullptr);
    auto a = std::make_shared<Item>(Item{1}), b = std::make_shared<Item>(Item{2});
    l.AddLast(a);
    l.AddFirst(b);
    EXPECT_EQ(l.Count(), 2u);
    EXPECT_EQ(l.Last(), a);
    EXPECT_EQ(l.First(), b);
    l.Clear();
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_EQ(l.Last(), nullptr);
    l.AddLast(a);  // usable again after Clear
    EXPECT_EQ(l.Last(), a);
}

TEST(TList, EnumerationReachesElementsAppendedDuringIt) {
    std::vector<P> items;
    TList<Item> l;
    l.AddLast(std::make_shared<Item>(Item{0}));
    std::vector<int> seen;
    for (const P& p : l) {
        seen.push_back(p->n);
        // 0 adds 1, 1 adds 2 and 2 adds 3, which adds nothing, so the loop ends. An end fixed when
        // the loop began would stop after 0.
        if (p->n < 3) l.AddLast(std::make_shared<Item>(Item{p->n + 1}));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(TList, EnumerationPassesOverElementsRemovedAheadOfIt) {
    std::vector<P> items;
    TList<Item> l;
    fill(l, 5, items);
    std::vector<int> seen;
    for (const P& p : l) {
        seen.push_back(p->n);
        if (p->n == 1) {
            // Standing on 1, this takes out the very next element, so the step must land on 3;
            // removing 4 as well makes 3 the new last one.
            l.Remove(items[2]);
            l.Remove(items[4]);  // the last element
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(l.Count(), 3u);
    EXPECT_EQ(l.Last(), items[3]);
}

TEST(TList, RemovingTheElementJustVisitedIsSafe) {
    std::vector<P> items;
    TList<Item> l;
    fill(l, 4, items);
    std::vector<int> seen;
    for (const P& p : l) {
        // The number is copied first, so the index and the test need nothing from p once the
        // element is removed.
        int n = p->n;
        seen.push_back(n);
        // Drop every outside reference too, so only the list could keep it alive.
        if (n % 2 == 0) {
            items[n].reset();
            l.Remove(p);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    std::vector<int> left;
    for (const P& p : l) left.push_back(p->n);
    EXPECT_EQ(left, (std::vector<int>{1, 3}));
}

TEST(TList, RemoveThenAppendWhileStandingOnARemovedElement) {
    std::vector<P> items;
    TList<Item> l;
    fill(l, 3, items);
    std::vector<int> seen;
    for (const P& p : l) {
        seen.push_back(p->n);
        if (p->n == 1) {
            l.Remove(p);
            // The removed 1 must still lead on to 2, and from there to the 9 added after its
            // removal.
            l.AddLast(std::make_shared<Item>(Item{9}));
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 9}));
}

TEST(TList, RemoveOfAnElementNotInTheListChangesNothing) {
    std::vector<P> items;
    TList<Item> l;
    fill(l, 2, items);
    auto stranger = std::make_shared<Item>(Item{7});
    EXPECT_FALSE(l.Remove(stranger));
    // The cast selects the raw-pointer form of Remove; a bare nullptr could equally mean an empty
    // shared_ptr.
    EXPECT_FALSE(l.Remove(static_cast<const Item*>(nullptr)));
    EXPECT_EQ(l.Count(), 2u);
    EXPECT_TRUE(l.Remove(items[0]));
    EXPECT_FALSE(l.Remove(items[0]));  // a second removal finds nothing
    EXPECT_EQ(l.Count(), 1u);
}

TEST(TList, AnElementRemovedDuringAnEnumerationLivesUntilTheLastOneEnds) {
    TList<Item> l;
    std::weak_ptr<Item> gone;
    {
        auto first = std::make_shared<Item>(Item{0});
        // A weak_ptr watches the element without owning it; once the block closes, the list holds
        // the only lasting reference.
        gone = first;
        l.AddLast(first);
        l.AddLast(std::make_shared<Item>(Item{1}));
    }
    for (const P& p : l) {
        if (p->n != 0) continue;
        for (const P& q : l) {  // a nested enumeration removes it, and ends
            if (q == p) l.Remove(q);
        }
        EXPECT_FALSE(gone.expired());  // the outer one still stands on it
        EXPECT_EQ(p->n, 0);
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(l.Count(), 1u);
}

TEST(TList, ClearDuringEnumerationEndsIt) {
    std::vector<P> items;
    TList<Item> l;
    fill(l, 4, items);
    int visits = 0;
    for (const P& p : l) {
        ++visits;
        // 2 and 3 are still alive through items, yet the loop must not reach them: only 0 and 1
        // are counted.
        if (p->n == 1) l.Clear();
    }
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(l.Count(), 0u);
}

TEST(TList, LongListsDestroyWithoutDeepRecursion) {
    // Held by pointer so that the destruction can be triggered inside the test body.
    auto l = std::make_unique<TList<Item>>();
    for (int i = 0; i < 1000000; ++i) l->AddLast(std::make_shared<Item>(Item{i}));
    EXPECT_EQ(l->Count(), 1000000u);
    l.reset();  // would overflow the stack if nodes freed each other recursively
}
