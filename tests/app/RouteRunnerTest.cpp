// The autoplay's route runner on a bare world: a body that moves by the input's move vector
// one frame late, as the joystick makes the player's, settles on each waypoint; an event in the
// frame that ended a step counts for the next; presses let go on the next frame; a step or a
// route that outlasts its limit is an error naming both. The route files of the game all read.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/Autoplay/Route.h"
#include "App/Autoplay/RouteRunner.h"
#include "App/Autoplay/Steer.h"
#include "Platform/Engine.h"
#include "support/EngineAccess.h"

namespace autoplay {
namespace {

RouteRunner* g_runner = nullptr;
void Feed(std::string_view line) {
    if (g_runner) g_runner->NoteTraceLine(line);
}

class RouteRunnerTest : public ::testing::Test {
protected:
    void Start(const std::string& json) {
        runner = std::make_unique<RouteRunner>(input, ParseRoute(json, "r", "r.json"));
        g_runner = runner.get();
        tf::Trace::SetSink(&Feed);
        tf::Trace::SetEnabled(true);
        world.AddSystem(*runner);
    }
    void TearDown() override {
        tf::Trace::SetEnabled(false);
        tf::Trace::SetSink(nullptr);
        g_runner = nullptr;
    }
    /// One frame: the runner looks, the input takes what it pushed, the body moves by the
    /// vector the joystick published in the frame before (a fixed step of 0.16 units at full
    /// deflection, in every frame: faster than the game, so any swing shows).
    std::vector<tf::InputEvent> Frame() {
        world.RunFrame(1.0 / 60);
        auto events = tf::test::EngineAccess::BeginInputFrame(input);
        const tf::Vector3 p = player.position();
        player.SetPosition({p.x + published.x * kStep, p.y + published.y * kStep, 0});
        published = input.moveVector();
        return events;
    }
    static constexpr float kStep = 400 * 0.02f * 0.02f;

    tf::Input input;
    tf::World world{tf::WorldConfig{}};
    tf::GameObject& player = world.CreateScene("s").CreateRoot("Player");
    tf::Vector2 published{};
    std::unique_ptr<RouteRunner> runner;
};

TEST_F(RouteRunnerTest, WalksAtFullSpeedAndSettlesOnEachWaypointThoughTheStickActsAFrameLate) {
    Start(R"({"steps": [{"walk": [3, 0]}, {"walk": [3, -2.05]}]})");
    Frame();
    Frame();
    EXPECT_NEAR(std::sqrt(published.SqrMagnitude()), 1, 1e-4) << "the dead zone is undone: far away, full deflection";
    int frames = 2;
    while (!runner->finished() && frames < 200) Frame(), ++frames;
    ASSERT_TRUE(runner->finished()) << "at (" << player.position().x << ", " << player.position().y << ")";
    EXPECT_LT(frames, 45) << "5 units at 0.16 a frame, with a short ease at each end";
    // The stick let go on arrival; what the joystick published last still acts once.
    Frame();
    EXPECT_NEAR(player.position().x, 3, 2 * kArrivedWithin);
    EXPECT_NEAR(player.position().y, -2.05, 2 * kArrivedWithin);
    EXPECT_EQ(published.SqrMagnitude(), 0);
}

TEST_F(RouteRunnerTest, AnEventInTheFrameThatEndedAStepCountsForTheNextButNotOneFromBefore) {
    Start(R"({"steps": [{"waitFor": "a"}, {"waitFor": "b"}, {"waitFor": "b"}]})");
    tf::Trace::Event("b");  // before the first step last looked: it counts for none
    Frame();
    tf::Trace::Event("a");
    tf::Trace::Event("b");  // the same frame as "a": the second step's
    Frame();
    EXPECT_FALSE(runner->finished()) << "one \"b\" ended two steps";
    Frame();
    EXPECT_FALSE(runner->finished());
    tf::Trace::Event("b");
    Frame();
    EXPECT_TRUE(runner->finished());
}

TEST_F(RouteRunnerTest, AKeyIsLetGoOnTheNextFrameAndTheNextPressWaitsForThat) {
    Start(R"({"steps": [{"key": "space"}, {"key": "escape"}]})");
    using T = tf::InputEvent::Type;
    const auto keys = [](const std::vector<tf::InputEvent>& events) {
        std::vector<std::pair<T, tf::Key>> out;
        for (const auto& e : events) out.emplace_back(e.type, e.key);
        return out;
    };
    EXPECT_EQ(keys(Frame()), (std::vector<std::pair<T, tf::Key>>{{T::KeyDown, tf::Key::Space}}));
    EXPECT_EQ(keys(Frame()), (std::vector<std::pair<T, tf::Key>>{{T::KeyUp, tf::Key::Space}, {T::KeyDown, tf::Key::Escape}}));
    EXPECT_FALSE(runner->finished()) << "escape is still held";
    EXPECT_EQ(keys(Frame()), (std::vector<std::pair<T, tf::Key>>{{T::KeyUp, tf::Key::Escape}}));
    EXPECT_TRUE(runner->finished());
}

TEST_F(RouteRunnerTest, AKeyUntilAnEventIsPressedEverySoOftenAndStopsWhenItComes) {
    Start(R"({"steps": [{"key": "space", "until": "page score", "every": 0.1}, {"waitFor": "done"}]})");
    int downs = 0, ups = 0;
    for (int f = 0; f < 30; ++f)  // half a second: a press every 0.1 s, each let go a frame later
        for (const auto& e : Frame()) (e.type == tf::InputEvent::Type::KeyDown ? downs : ups) += 1;
    EXPECT_GE(downs, 4);
    EXPECT_LE(downs, 6);
    EXPECT_GE(ups, downs - 1);
    tf::Trace::Event("page score");
    Frame();
    int later = 0;
    for (int f = 0; f < 30; ++f)
        for (const auto& e : Frame()) later += e.type == tf::InputEvent::Type::KeyDown;
    EXPECT_EQ(later, 0) << "the event ended the pressing";
    EXPECT_FALSE(runner->finished()) << "the next step waits";
}

TEST_F(RouteRunnerTest, LimitsEndTheRouteWithAnErrorNamingTheRouteAndTheStep) {
    struct Case {
        const char* route;
        const char* error;
    };
    const Case cases[] = {
        {R"({"steps": [{"wait": 0.1}, {"waitFor": "never", "limit": 0.5}]})",
         "autoplay: route r, step 2 (wait for \"never\"): not done within its limit of 0.5 s"},
        {R"({"limit": 1, "steps": [{"waitFor": "never"}]})", "autoplay: route r, step 1 (wait for \"never\"): the route's limit of 1 s ran out"},
        // A wall: the body does not move, so the walk never arrives.
        {R"({"steps": [{"walk": [5, 5], "limit": 0.5}]})",
         "autoplay: route r, step 1 (walk to (5, 5)): not done within its limit of 0.5 s; the player stands at (0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        tf::World w{tf::WorldConfig{}};
        w.CreateScene("s").CreateRoot("Player");
        RouteRunner r(input, ParseRoute(c.route, "r", "r.json"));
        w.AddSystem(r);
        for (int i = 0; i < 200 && !r.error(); ++i) w.RunFrame(1.0 / 60);
        ASSERT_TRUE(r.error());
        EXPECT_EQ(*r.error(), c.error);
        EXPECT_FALSE(r.finished());
    }
}

TEST(RouteFiles, APointPastAFloatIsRefusedNotWalkedToInfinity) {
    for (const char* route : {R"({"steps": [{"walk": [1e300, 0]}]})", R"({"steps": [{"waitApart": "/G", "from": [0, -1e39], "distance": 1}]})"}) {
        SCOPED_TRACE(route);
        try {
            ParseRoute(route, "r", "r.json");
            ADD_FAILURE() << "read";
        } catch (const RouteError& e) {
            EXPECT_NE(std::string(e.what()).find("r.json: step 1: \""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\" must be two numbers from -1000000 to 1000000"), std::string::npos) << e.what();
        }
    }
}

TEST(RouteFiles, ARouteMayAskForTheArcadeVersion) {
    EXPECT_FALSE(ParseRoute(R"({"steps": [{"wait": 1}]})", "r", "r.json").arcade);
    EXPECT_TRUE(ParseRoute(R"({"arcade": true, "steps": [{"wait": 1}]})", "r", "r.json").arcade);
    try {
        ParseRoute(R"({"arcade": 1, "steps": [{"wait": 1}]})", "r", "r.json");
        ADD_FAILURE() << "read";
    } catch (const RouteError& e) {
        EXPECT_STREQ(e.what(), "r.json: \"arcade\" must be true or false");
    }
}

TEST(RouteFiles, EveryRouteOfTheGameReadsAndHasAWayOut) {
    int routes = 0;
    for (const auto& e : std::filesystem::directory_iterator(TWOFLOORS_ROUTES_DIR)) {
        SCOPED_TRACE(e.path().string());
        const std::string name = e.path().stem().string();
        const Route r = LoadRoute(TWOFLOORS_ROUTES_DIR, name);
        ASSERT_FALSE(r.steps.empty());
        const RouteStep& last = r.steps.back();
        // A route ends by waiting for the run's end (or paging to it), or by handing a field
        // over to the player (3-arcade taps the ranking's name field, for typing into it).
        EXPECT_TRUE(last.kind == RouteStep::Kind::WaitFor || (last.kind == RouteStep::Kind::Key && !last.event.empty()) ||
                    (last.kind == RouteStep::Kind::Tap && last.path.ends_with("/InputField")))
            << "a route ends by waiting for the run's end (or paging to it)";
        ++routes;
    }
    EXPECT_GT(routes, 0);
}

}  // namespace
}  // namespace autoplay
