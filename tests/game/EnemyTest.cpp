// Enemies: the damage a touch does and when it does none, the patrol with its waits, the
// lifecycle calls, and the scene check of a route. "RescuePersistent" gives the real player
// and follower, "EnemyFloor" the enemies; the physics system moves the bodies. The tests send
// the contacts themselves, as the physics step would, but for one that stands the player on
// an enemy and lets the physics step report it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/Enemy.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "GameTestSupport.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "support/EngineAccess.h"

namespace game_test {
namespace {

// Counts the world's fixed steps (one physics step each).
struct EnemyStepCounter : tf::FrameSystem {
    long count = 0;
    void PhysicsStep(tf::World&, float) override { ++count; }
};

class EnemyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        physics.Install(world());
        world().AddSystem(steps);
        world().LoadScene("RescuePersistent");
        world().LoadScene("EnemyFloor");
        ASSERT_NE(world().Single<Player>(), nullptr);
    }

    tf::GameObject& Object(const std::string& name) {
        tf::GameObject* o = world().FindByPath("/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Enemy& Patroller() { return *Object("Patroller").GetComponent<Enemy>(); }
    tf::Vector2 Velocity(const std::string& name) { return Object(name).GetComponent<tf::Rigidbody2D>()->velocity; }

    tf::PhysicsSystem2D physics;  // made before the world, as the engine wants
    EnemyStepCounter steps;
};

float Distance(tf::Vector3 a, tf::Vector3 b) { return std::sqrt((a - b).SqrMagnitude()); }

// --- damage ---

struct DamageCase {
    const char* what;
    GameState state;
    bool cheat;
    bool hurting;
    const char* toucher;  ///< the object whose body touches the enemy
    bool hurts;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class EnemyDamageTest : public EnemyTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EnemyDamageTest, OnEnterAndOnStay) {
    const DamageCase& c = GetParam();
    for (tf::TriggerPhase phase : {tf::TriggerPhase::Enter, tf::TriggerPhase::Stay}) {
        SCOPED_TRACE(phase == tf::TriggerPhase::Enter ? "enter" : "stay");
        ::Run(world()).game.gameState = c.state;
        ::Run(world()).game.isCheat = c.cheat;
        ::Run(world()).player.isHurting = c.hurting;
        world().Single<Player>()->health_now = 3;
        tf::test::EngineAccess::SendTrigger(world(), phase, Object("Patroller"), Object(c.toucher));
        EXPECT_EQ(world().Single<Player>()->health_now, c.hurts ? 2 : 3);
        // A hit starts the blink at once, which guards against the next touch.
        EXPECT_EQ(::Run(world()).player.isHurting, c.hurts || c.hurting);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, EnemyDamageTest,
    ::testing::Values(DamageCase{"player", GameState::play, false, false, "Player", true},
                      DamageCase{"follower", GameState::play, false, false, "Partner", true},
                      DamageCase{"untagged", GameState::play, false, false, "Stranger", false},
                      DamageCase{"cheat", GameState::play, true, false, "Player", false},
                      DamageCase{"blinking", GameState::play, false, true, "Player", false},
                      DamageCase{"newGame", GameState::newGame, false, false, "Player", false},
                      DamageCase{"menu", GameState::mainMenu, false, false, "Partner", false},
                      DamageCase{"ending", GameState::ending, false, false, "Player", false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EnemyTest, AnEnemyWithoutARouteHurtsToo) {
    ::Run(world()).game.gameState = GameState::play;
    ::Run(world()).player.isHurting = false;
    world().Single<Player>()->health_now = 3;
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, Object("Guard"), Object("Player"));
    EXPECT_EQ(world().Single<Player>()->health_now, 2);
}

TEST_F(EnemyTest, StandingOnAnEnemyHurtsAgainAsSoonAsTheBlinkEnds) {
    ::Run(world()).game.gameState = GameState::play;
    world().Single<Player>()->health_now = 3;
    tf::GameObject& player = Object("Player");
    player.AddComponent<tf::BoxCollider2D>().size = {0.5f, 0.5f};
    player.SetPosition(Object("Guard").position());

    std::vector<long> hits;  // the fixed step of each lost point
    int health = 3;
    while (hits.size() < 2 && steps.count < 400) {
        Frames(1);
        for (; health > world().Single<Player>()->health_now; --health) hits.push_back(steps.count);
    }
    ASSERT_EQ(hits.size(), 2u);
    // The blink keeps the player safe for 151 steps; the next step's stay hurts.
    EXPECT_EQ(hits[1] - hits[0], 152);
}

// --- patrol ---

// What the patrol did, sampled after every frame: where the enemy stood still, and when it
// turned to its next point.
struct PatrolLog {
    struct Stop {
        double time;
        tf::Vector3 at;
    };
    struct Turn {
        double time;
        int index;
    };
    std::vector<Stop> stops;
    std::vector<Turn> turns;
};

PatrolLog RunPatrol(tf::World& w, Enemy& enemy, double seconds) {
    PatrolLog log;
    bool walking = !enemy.AC->isStop();
    int index = enemy.index;
    const double end = w.time().time + seconds;
    while (w.time().time < end) {
        w.RunFrame(kFrame);
        const bool nowWalking = !enemy.AC->isStop();
        if (walking && !nowWalking) log.stops.push_back({w.time().time, enemy.gameObject().position()});
        if (enemy.index != index) log.turns.push_back({w.time().time, enemy.index});
        walking = nowWalking;
        index = enemy.index;
    }
    return log;
}

TEST_F(EnemyTest, RestartedAtAItWalksToBCAAndBWaitingTwoSecondsAtEach) {
    Enemy& e = Patroller();
    e.Restart();
    EXPECT_EQ(Object("Patroller").position(), e.Pos_points[0]);
    EXPECT_EQ(e.index, 1);
    EXPECT_TRUE(e.isWorking);

    const PatrolLog log = RunPatrol(world(), e, 14.0);
    // Legs of 6 units at 300 x 0.02 = 6 units a second end within 1 unit of the point.
    const std::vector<tf::Vector3> expected{e.Pos_points[1], e.Pos_points[2], e.Pos_points[0], e.Pos_points[1]};
    ASSERT_GE(log.stops.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_LE(Distance(log.stops[i].at, expected[i]), 1.0f) << "stop " << i;
    ASSERT_GE(log.turns.size(), 4u);
    const std::vector<int> indices{2, 0, 1, 2};
    for (size_t i = 0; i < indices.size(); ++i) {
        EXPECT_EQ(log.turns[i].index, indices[i]) << "turn " << i;
        // The wait is two seconds of game time, seen from frame to frame.
        const double waited = log.turns[i].time - log.stops[i].time;
        EXPECT_GE(waited, 2.0 - kFrame - 1e-6) << "turn " << i;
        EXPECT_LE(waited, 2.0 + kFrame + 1e-6) << "turn " << i;
    }
}

TEST_F(EnemyTest, ExitGameAndBeforeChangeMapStopThePatrolWhereItIs) {
    for (const char* call : {"ExitGame", "BeforeChangeMap"}) {
        SCOPED_TRACE(call);
        Enemy& e = Patroller();
        e.Restart();
        Frames(20);
        ASSERT_FALSE(e.AC->isStop());
        std::string(call) == "ExitGame" ? e.ExitGame() : e.BeforeChangeMap();
        EXPECT_FALSE(e.isWorking);
        EXPECT_FALSE(e.IsSequenceRunning("MoveToPos"));
        const tf::Vector3 at = Object("Patroller").position();
        Frames(300);
        EXPECT_EQ(Object("Patroller").position(), at);
        EXPECT_FALSE(e.isWorking);
    }
}

TEST_F(EnemyTest, RestartDuringAWaitStartsOverFromTheFirstPoint) {
    Enemy& e = Patroller();
    e.Restart();
    const PatrolLog first = RunPatrol(world(), e, 1.5);  // standing at B by now
    ASSERT_EQ(first.stops.size(), 1u);
    e.Restart();
    EXPECT_EQ(Object("Patroller").position(), e.Pos_points[0]);
    // Only the new patrol goes on: it walks to B again, and the old wait never turns to C.
    const PatrolLog log = RunPatrol(world(), e, 4.0);
    ASSERT_GE(log.stops.size(), 1u);
    EXPECT_LE(Distance(log.stops[0].at, e.Pos_points[1]), 1.0f);
    ASSERT_EQ(log.turns.size(), 1u);
    EXPECT_EQ(log.turns[0].index, 2);
    EXPECT_GE(log.turns[0].time - log.stops[0].time, 2.0 - kFrame - 1e-6);
}

TEST_F(EnemyTest, AfterChangeMapPatrolsFromWhereTheSceneStandsTowardsTheFirstPoint) {
    Enemy& e = Patroller();
    ASSERT_EQ(e.index, 0);
    e.AfterChangeMap();
    EXPECT_TRUE(e.isWorking);
    // Heading straight for the first point.
    Frames(2);
    const tf::Vector2 v = Velocity("Patroller");
    const tf::Vector3 d = e.Pos_points[0] - Object("Patroller").position();
    EXPECT_NEAR(v.x * d.y - v.y * d.x, 0.0f, 1e-3f);
    EXPECT_GT(v.x * d.x + v.y * d.y, 0.0f);
    const PatrolLog log = RunPatrol(world(), e, 4.0);
    ASSERT_GE(log.stops.size(), 1u);
    EXPECT_LE(Distance(log.stops[0].at, e.Pos_points[0]), 1.0f);
    ASSERT_GE(log.turns.size(), 1u);
    EXPECT_EQ(log.turns[0].index, 1);
}

TEST_F(EnemyTest, AnEnemyWithoutARouteIgnoresEveryLifecycleCall) {
    Enemy& e = *Object("Guard").GetComponent<Enemy>();
    const tf::Vector3 at = Object("Guard").position();
    e.Restart();
    e.AfterChangeMap();
    Frames(60);
    e.BeforeChangeMap();
    e.ExitGame();
    Frames(60);
    EXPECT_EQ(Object("Guard").position(), at);
    EXPECT_EQ(Velocity("Guard"), (tf::Vector2{0, 0}));
    EXPECT_EQ(e.index, 0);
    EXPECT_FALSE(e.isWorking);
    EXPECT_FALSE(e.IsSequenceRunning("MoveToPos"));
}

TEST_F(EnemyTest, EnemiesJoinTheParticipantsLast) {
    Enemy& e = Patroller();
    EXPECT_EQ(e.Priority(), 1);
    const auto& list = ::Events(world()).initializableList;
    EXPECT_NE(std::find(list.begin(), list.end(), &e), list.end());
    EXPECT_EQ(ListPriorities(world()).back(), 1);
    Object("Patroller").SetActive(false);
    EXPECT_EQ(std::find(list.begin(), list.end(), &e), list.end());
}

// --- scene data ---

TEST_F(EnemyTest, ARouteOfOnePointIsRefused) {
    try {
        world().LoadScene("EnemyOnePoint");
        FAIL() << "a one-point route was accepted";
    } catch (const tf::SceneError& e) {
        const std::string message = e.what();
        const char* parts[] = {"EnemyOnePoint.json", "/Lonely", "Enemy.Pos_points", "a patrol route needs at least two points"};
        for (const char* part : parts)
            EXPECT_NE(message.find(part), std::string::npos) << "no \"" << part << "\" in: " << message;
    }
    EXPECT_EQ(world().FindScene("EnemyOnePoint"), nullptr);

    // Loaded as a floor is, it leaves the error the application ends on.
    world().LoadSceneAsync("EnemyOnePoint");
    Frames(1);
    EXPECT_NE(world().fatalError().find("Enemy.Pos_points: a patrol route needs at least two points"), std::string::npos)
        << world().fatalError();
}

}  // namespace
}  // namespace game_test
