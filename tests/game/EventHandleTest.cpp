// The event hub: subscription entries, which entry an unsubscribe removes, and that a raise
// walks the list as it was when it began.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/GameEvents.h"

namespace {

// Exercises the event lists by recording every handler call in one global log. Listeners append
// their name when called, and a test subscribes some, raises the event and compares the log, which
// shows both who was called and in what order. The log outlives each fixture, so SetUp() empties
// it, and a test that raises a second time clears it in between to see that raise alone.
std::vector<std::string> g_calls;

/// A handler target: its two methods are two different handlers.
struct Listener {
    std::string name;
    void Hit() { g_calls.push_back(name); }
    void Other() { g_calls.push_back(name + ".other"); }
    void Chara(CharaID id) { g_calls.push_back(name + ":" + std::string(ToText(id))); }
    // Logs before throwing, so the log proves that the handler was reached.
    void Throw() {
        g_calls.push_back(name);
        throw std::runtime_error("handler failed");
    }
};

// Builds a new handler on each call. Unsubscribing with another HitOf(a) still finds the entry,
// because entries are matched by target and method and not by handler object.
GameEvent<>::Handler HitOf(Listener& l) { return GameEvent<>::Bind<&Listener::Hit>(&l); }

class EventHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
    }

    tf::World world{tf::WorldConfig{}};
    GameEvent<> event;
    Listener a{"A"}, b{"B"}, c{"C"};
};

TEST_F(EventHubTest, RaisingWithNoSubscribersDoesNothing) {
    EventHandler::Call_Event_ItemGet(world);
    EventHandler::Call_Event_BeforeUnloadNowScene(world);
    EventHandler::Call_Event_AfterLoadNewScene(world);
    EventHandler::Call_Event_CharaEnterTeam(world, CharaID::va_s);
    // An event whose last subscriber left is empty again, not broken.
    event.Subscribe(HitOf(a));
    event.Unsubscribe(HitOf(a));
    event.Raise();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventHubTest, HandlersAreCalledInSubscriptionOrderWithTheArgument) {
    ::Events(world).Event_CharaEnterTeam.Subscribe(GameEvent<CharaID>::Bind<&Listener::Chara>(&b));
    ::Events(world).Event_CharaEnterTeam.Subscribe(GameEvent<CharaID>::Bind<&Listener::Chara>(&a));
    // B was subscribed before A, so the expected order can't come from sorting by name or from the
    // order in which the listeners are declared.
    EventHandler::Call_Event_CharaEnterTeam(world, CharaID::va_s);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B:va_s", "A:va_s"}));
}

TEST_F(EventHubTest, AHandlerSubscribedTwiceIsCalledTwiceAndUnsubscribingOnceLeavesOne) {
    event.Subscribe(HitOf(a));
    event.Subscribe(HitOf(a));
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "A"}));

    g_calls.clear();
    event.Unsubscribe(HitOf(a));
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventHubTest, UnsubscribeRemovesTheMostRecentEqualEntry) {
    event.Subscribe(HitOf(a));
    event.Subscribe(HitOf(b));
    event.Subscribe(HitOf(a));
    // The list is A, B, A here. Dropping the newest A leaves A, B; dropping the oldest would leave
    // B, A, which the log would show.
    event.Unsubscribe(HitOf(a));
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"})) << "the first A stays in front of B";
}

TEST_F(EventHubTest, OnlyAnEntryOfTheSameTargetAndMethodIsRemoved) {
    event.Subscribe(HitOf(a));
    event.Subscribe(GameEvent<>::Bind<&Listener::Other>(&a));
    event.Subscribe(HitOf(b));
    event.Unsubscribe(HitOf(c));                                 // never subscribed
    event.Unsubscribe(GameEvent<>::Bind<&Listener::Other>(&b));  // same method, other target
    // Neither of the two unsubscribes above matches an entry in both target and method, so all
    // three entries are still called.
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "A.other", "B"}));

    g_calls.clear();
    event.Unsubscribe(GameEvent<>::Bind<&Listener::Other>(&a));  // same target, other method stays
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));
}

// A handler that changes the subscriptions of the event being raised.
GameEvent<>* g_event = nullptr;
Listener* g_late = nullptr;
Listener* g_gone = nullptr;
// Handlers of GameEvent<> take no arguments, so these methods reach the event and the listener
// through the globals. A test must set g_event and the pointer its method uses before raising,
// since they start as null.
struct Changer {
    void Subscribe() {
        g_calls.push_back("changer");
        g_event->Subscribe(HitOf(*g_late));
    }
    void Unsubscribe() {
        g_calls.push_back("changer");
        g_event->Unsubscribe(HitOf(*g_gone));
    }
};

TEST_F(EventHubTest, ASubscriptionMadeDuringARaiseCountsFromTheNextRaise) {
    Changer changer;
    g_event = &event;
    g_late = &b;
    event.Subscribe(GameEvent<>::Bind<&Changer::Subscribe>(&changer));
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"changer"}));

    g_calls.clear();
    // The changer subscribes B once more during this raise, so the list grows to changer, B, B.
    // The log still holds a single B, because the new entry has to wait for the next raise.
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"changer", "B"}));
}

TEST_F(EventHubTest, AnUnsubscriptionMadeDuringARaiseCountsFromTheNextRaise) {
    Changer changer;
    g_event = &event;
    g_gone = &b;
    event.Subscribe(GameEvent<>::Bind<&Changer::Unsubscribe>(&changer));
    // B is placed after the changer, so its entry is already removed when its turn comes. Were it
    // in front, the test would prove nothing.
    event.Subscribe(HitOf(b));
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"changer", "B"})) << "B was in the list when the raise began";

    g_calls.clear();
    // The changer unsubscribes B again although no entry is left, which has no effect.
    event.Raise();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"changer"}));
}

TEST_F(EventHubTest, AFailingHandlerStopsTheRaiseButNotTheNextOne) {
    event.Subscribe(HitOf(a));
    event.Subscribe(GameEvent<>::Bind<&Listener::Throw>(&b));
    event.Subscribe(HitOf(c));
    // The exception leaves Raise() and reaches the caller, so C, subscribed after the failing
    // handler, is not called.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));

    g_calls.clear();
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"})) << "the subscriptions are untouched";
}

TEST_F(EventHubTest, EachWorldHasItsOwnHubs) {
    tf::World other{tf::WorldConfig{}};
    ::Events(world).Event_ItemGet.Subscribe(HitOf(a));
    ::Events(other).Event_ItemGet.Subscribe(HitOf(b));
    EventHandler::Call_Event_ItemGet(other);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B"}));
    // The temporary world lives until the end of the full expression, so its hub still exists
    // while Count() is read.
    EXPECT_EQ(::Events(tf::World{tf::WorldConfig{}}).Event_ItemGet.Count(), 0u) << "a new world starts with none";
}

TEST_F(EventHubTest, TheFourEventsHaveSeparateLists) {
    ::Events(world).Event_ItemGet.Subscribe(HitOf(a));
    ::Events(world).Event_AfterLoadNewScene.Subscribe(HitOf(b));
    ::Events(world).Event_BeforeUnloadNowScene.Subscribe(HitOf(c));
    // Each raise should add exactly one name. If two of these events shared a list, one raise
    // would log both of their listeners.
    EventHandler::Call_Event_ItemGet(world);
    EventHandler::Call_Event_AfterLoadNewScene(world);
    EventHandler::Call_Event_BeforeUnloadNowScene(world);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
