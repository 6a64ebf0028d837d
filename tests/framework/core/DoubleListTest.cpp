/*
 * Exercises a list that threads through a link field inside its elements, along with a fixed and a
 * growing array. The ordinary tests compare contents with plain vectors, while the death tests run
 * each misuse in a child process and match what it prints. The list does not own its letters, so a
 * letter has to be taken off before it or the list is destroyed.
 */
#include "framework/core/DoubleList.h"
#include "framework/core/Array.h"
#include "framework/core/GrowableArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The leading ^, with the "\n$" added in each check, makes the pattern cover the whole error
// output, so extra text fails the test.
const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

struct Letter {
    int id;
    DoubleLink<Letter> link;
};
using Letters = DoubleList<Letter, &Letter::link>;

// Walks the chain both ways. The backward walk inserts at the front, so both vectors agree only if
// the previous links mirror the next links; the stored count is checked as well.
std::vector<int> Ids(const Letters& list) {
    std::vector<int> ids;
    for (Letter* l = list.Head(); l; l = Letters::Next(l))
        ids.push_back(l->id);
    std::vector<int> backwards;
    for (Letter* l = list.Tail(); l; l = Letters::Prev(l))
        backwards.insert(backwards.begin(), l->id);
    EXPECT_EQ(ids, backwards);
    EXPECT_EQ(static_cast<int>(ids.size()), list.Count());
    return ids;
}

TEST(DoubleListTest, AppendsInsertsAndRemovesAnywhere) {
    // Locals are destroyed in reverse order, so the list goes first, then the letters. By then the
    // list has to be empty.
    Letter a{1, {}}, b{2, {}}, c{3, {}}, d{4, {}};
    Letters list;
    list.Append(&a);
    list.Append(&b);
    list.InsertBefore(&c, &a);
    // A null position means the end: 3, 1, 2 becomes 3, 1, 2, 4.
    list.InsertBefore(&d, nullptr);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 1, 2, 4}));
    // The removals cover a middle letter, then the head, the tail and finally the sole remaining
    // letter.
    list.Remove(&a);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 4}));
    list.Remove(&c);
    list.Remove(&d);
    EXPECT_EQ(Ids(list), (std::vector<int>{2}));
    EXPECT_FALSE(a.link.IsLinked());
    list.Remove(&b);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
}

TEST(DoubleListDeathTest, MisuseIsFatal) {
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] {
             Letter a{1, {}};
             Letters one, two;
             one.Append(&a);
             two.Append(&a);
         },
         "object already linked in InsertFirst"},
        {[] {
             Letter a{1, {}}, b{2, {}};
             Letters list;
             list.InsertBefore(&a, &b);
         },
         "InsertBefore has object not on this list"},
        {[] {
             Letter a{1, {}};
             Letters one, two;
             one.Append(&a);
             two.Remove(&a);
         },
         "DoubleList Remove has link from wrong list"},
        {[] {
             // A letter on no list gets the same message as one on another list.
             Letter a{1, {}};
             Letters list;
             list.Remove(&a);
         },
         "DoubleList Remove has link from wrong list"},
        {[] {
             Letters list;
             // Held on the heap so that it can be destroyed at a chosen moment, while still
             // linked.
             auto letter = std::make_unique<Letter>();
             list.Append(letter.get());
             letter.reset();
         },
         "linked DoubleLink was deleted"},
        {[] {
             Letter a{1, {}};
             auto list = std::make_unique<Letters>();
             list->Append(&a);
             list.reset();
         },
         "non-empty DoubleList was deleted"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

TEST(ArrayTest, BoundsAndGrowth) {
    Array<int> fixed(3);
    fixed[2] = 7;
    EXPECT_EQ(fixed[2], 7);
    EXPECT_EQ(fixed.Count(), 3);
    EXPECT_EQ(Array<int>(0).Count(), 0);

    GrowableArray<int> growing;
    std::vector<int> capacities;
    for (int i = 0; i < 12; ++i) {
        growing.Append(i);
        if (capacities.empty() || capacities.back() != growing.Capacity())
            capacities.push_back(growing.Capacity());
    }
    // Growth adds a quarter, rounded down, plus one: 8 becomes 8 + 2 + 1 = 11, and 11 becomes 11 +
    // 2 + 1 = 14.
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 3, 4, 6, 8, 11, 14}));
    EXPECT_EQ(growing[11], 11);
    const int largest = std::numeric_limits<std::int32_t>::max();
    // A quarter more would be 2500000000, beyond a 32-bit int, so the result stops at the largest
    // value.
    EXPECT_EQ(GrowableArray<int>::GrownCapacity(2000000000), largest);
}

TEST(ArrayDeathTest, OutOfRangeIsFatal) {
    const int largest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] {
             Array<int> a(3);
             a[3] = 1;
         },
         "Array index out of range"},
        {[] {
             Array<int> a(3);
             a[-1] = 1;
         },
         "Array index out of range"},
        {[] {
             const Array<int> a(0);
             (void)a[0];
         },
         "Array index out of range"},
        {[] {
             GrowableArray<int> a;
             a.Append(1);
             (void)a[1];
         },
         "Array index out of range"},
        {[largest] { (void)GrowableArray<int>::GrownCapacity(largest); }, "Array is too long"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
