/*
 * Pins down how an event behaves when its list of handlers changes while it is being raised.
 * Handlers run in the order they subscribed, removals take effect within the running raise, and
 * additions wait for the next one. A subscription can be dropped by its token, by its owner or by
 * clearing the whole event. Most tests record calls in a vector, so order and count are checked
 * together.
 */
#include "engine/ui/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(UiEvent, RaisesInSubscriptionOrderAndNothingWhenEmpty) {
    eng::Event<int> e;
    e.Raise(1); // no handler: nothing happens
    std::vector<int> calls;
    e.Subscribe([&](int v) { calls.push_back(100 + v); });
    e.Subscribe([&](int v) { calls.push_back(200 + v); });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{107, 207}));
}

TEST(UiEvent, HandlerMayUnsubscribeItselfAndOthersDuringRaise) {
    eng::Event<> e;
    std::vector<int> calls;
    eng::EventToken first = 0, second = 0, third = 0;
    first = e.Subscribe([&] {
        calls.push_back(1);
        // The tokens are captured by reference because they are assigned only after Subscribe
        // returns; a copy would still hold 0.
        e.Unsubscribe(first);  // itself
        e.Unsubscribe(third);  // a later one: must not be called in this raise
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    third = e.Subscribe([&] { calls.push_back(3); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_TRUE(e.Unsubscribe(second));
    EXPECT_FALSE(e.Unsubscribe(second));
    EXPECT_TRUE(e.Empty());
}

TEST(UiEvent, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    eng::Event<> e;
    int added = 0;
    e.Subscribe([&] { e.Subscribe([&] { ++added; }); });
    e.Raise();
    EXPECT_EQ(added, 0);
    // This raise also subscribes a second inner handler, which stays silent, so the count is 1 and
    // not 2.
    e.Raise();
    EXPECT_EQ(added, 1);
}

TEST(UiEvent, OwnerDropsAllItsSubscriptionsEvenMidRaiseAndNestedRaisesWork) {
    eng::Event<int> e;
    int ownerA = 0, ownerB = 0;
    std::vector<int> calls;
    e.Subscribe([&](int depth) {
        calls.push_back(10 + depth);
        if (depth == 0) e.Raise(1);  // nested
    }, &ownerA);
    e.Subscribe([&](int depth) {
        calls.push_back(20 + depth);
        e.UnsubscribeOwner(&ownerB);
    }, &ownerA);
    e.Subscribe([&](int depth) { calls.push_back(30 + depth); }, &ownerB);
    e.Subscribe([&](int depth) { calls.push_back(40 + depth); }, &ownerB);
    // Trace: 10, then the nested raise gives 11 and 21 and drops owner B, then the outer raise
    // resumes with 20.
    e.Raise(0);
    // The nested raise (depth 1) ran first and dropped owner B before the outer raise reached it.
    EXPECT_EQ(calls, (std::vector<int>{10, 11, 21, 20}));
    EXPECT_EQ(e.Count(), 2u);
    EXPECT_EQ(e.UnsubscribeOwner(&ownerA), 2u);
    EXPECT_TRUE(e.Empty());
}

TEST(UiEvent, ClearDuringRaiseStopsTheRest) {
    eng::Event<> e;
    int later = 0;
    e.Subscribe([&] { e.Clear(); });
    e.Subscribe([&] { ++later; });
    e.Raise();
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(e.Empty());
}

} // namespace
