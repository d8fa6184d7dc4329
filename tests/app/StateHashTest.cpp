// The state hash behind --state-hash: every part of the game state it covers changes it,
// what is not game state does not, and two worlds built alike hash alike (it reads paths and
// values, never addresses).
#include <gtest/gtest.h>

#include <functional>

#include "App/StateHash.h"
#include "Assets/Scripts/Enemy.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TimeManager.h"
#include "Platform/Engine.h"

namespace app {
namespace {

// A floor in small: the player with its body, a crate with a body, a guard walking without
// one, and a wall that is neither.
struct Floor {
    // The default member initializers have run by the time this body starts, so world and scene
    // already exist here. The body only fills the pointers, and the edits below can use them
    // without null checks.
    Floor() {
        RegisterGameComponents(world.registry());  // so that the player is the world's player
        StartRun();
        tf::GameObject& p = scene.CreateRoot("Player");
        p.AddComponent<tf::Rigidbody2D>();
        player = &p.AddComponent<Player>();
        crate = &scene.CreateRoot("Crate");
        crateBody = &crate->AddComponent<tf::Rigidbody2D>();
        // The guard gets no Rigidbody2D, so moving it can change the hash only if enemies are
        // covered in their own right and not through the bodies.
        guard = &scene.CreateRoot("Enemies").CreateChild("Guard").AddComponent<Enemy>();
        wall = &scene.CreateRoot("Wall");
    }
    // Computed afresh on each call, so a test has to keep the earlier value before it edits the
    // floor.
    std::uint64_t Hash() const { return HashGameState(world); }
    // The run's state as a new run has it.
    void StartRun() {
        ::Run(world).game.gameState = GameState::play;
        ::Run(world).game.nowEndID = 0;
        ::Run(world).game.lose = false;
        ::Run(world).player.now_charaID = "ro_m";
        ::Run(world).player.list_charaIDinTeam = TrackedList<std::string>{"ro_m"};
        ::Run(world).player.list_charaIDinTeam_ready.clear();
        ::Run(world).player.itemList = TrackedList<std::string>{};
        ::Run(world).player.list_playerTrack.clear();
        ::Run(world).player.drt_player = {0, -1};
        ::Run(world).player.isHurting = false;
        ::Run(world).time.time_rest = 120;
        ::Run(world).time.time_cost = 0;
        ::Run(world).time.is_timeOn = true;
    }

    // Must stay declared before scene: members are initialized in declaration order, and scene's
    // initializer calls into world.
    tf::World world{tf::WorldConfig{}};
    tf::Scene& scene = world.CreateScene("Floor1");
    // This pointer and those below refer to objects made through scene and do not own them.
    Player* player = nullptr;
    tf::GameObject* crate = nullptr;
    tf::Rigidbody2D* crateBody = nullptr;
    Enemy* guard = nullptr;
    tf::GameObject* wall = nullptr;
};

// One edit to a fresh floor. The name also becomes the test's suffix, so it must be unique and
// hold only letters and digits.
struct Change {
    const char* name;
    // Takes the floor by reference, so the edit lands on the very floor that is hashed again.
    std::function<void(Floor&)> apply;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// Shared by the TEST_P and the TEST_F below; the latter has no parameter and must not call
// GetParam().
class StateHash : public ::testing::TestWithParam<Change> {};

TEST_P(StateHash, ChangesWithEveryPartOfTheGameState) {
    Floor floor;
    // Taken from the same floor before the edit, so a difference can come only from the edit.
    const std::uint64_t before = floor.Hash();
    GetParam().apply(floor);
    EXPECT_NE(floor.Hash(), before);
}

// Each edit must write something other than the starting value: SecondsLeft takes time_rest from
// 120 to 119, Facing turns {0, -1} into {1, 0}. The steps of 0.0001 and 1e-6 would be lost if the
// hash rounded coarsely, and Trail adds a point of zeros, which must still count. Only GameTime
// runs a frame; the other edits are hashed as set.
INSTANTIATE_TEST_SUITE_P(
    Parts, StateHash,
    ::testing::Values(
        Change{"PlayerMoved", [](Floor& f) { f.player->gameObject().SetPosition({0, 0.0001f, 0}); }},
        Change{"BodyMoved", [](Floor& f) { f.crate->SetPosition({3, 4, 0}); }},
        Change{"BodyFaster", [](Floor& f) { f.crateBody->velocity = {0, 1e-6f}; }},
        Change{"BodyKind", [](Floor& f) { f.crateBody->bodyType = tf::RigidbodyType2D::Kinematic; }},
        Change{"BodyGone", [](Floor& f) { f.crate->SetActive(false); }},
        Change{"EnemyMoved", [](Floor& f) { f.guard->gameObject().SetPosition({1, 0, 0}); }},
        Change{"EnemyHeadsOn", [](Floor& f) { f.guard->index = 1; }},
        Change{"GameState", [](Floor& f) { ::Run(f.world).game.gameState = GameState::ending; }},
        Change{"Ending", [](Floor& f) { ::Run(f.world).game.nowEndID = 3; }},
        Change{"Lost", [](Floor& f) { ::Run(f.world).game.lose = true; }},
        Change{"Protagonist", [](Floor& f) { ::Run(f.world).player.now_charaID = "va_m"; }},
        Change{"TeamJoined", [](Floor& f) { ::Run(f.world).player.list_charaIDinTeam.Add("va_m"); }},
        Change{"TeamOrder", [](Floor& f) { ::Run(f.world).player.list_charaIDinTeam = TrackedList<std::string>{"ro_s", "ro_m"}; }},
        Change{"ReadyToJoin", [](Floor& f) { ::Run(f.world).player.list_charaIDinTeam_ready.push_back("va_m"); }},
        Change{"Item", [](Floor& f) { ::Run(f.world).player.itemList.Add("book"); }},
        Change{"Trail", [](Floor& f) { ::Run(f.world).player.list_playerTrack.push_back({0, 0, 0}); }},
        Change{"Facing", [](Floor& f) { ::Run(f.world).player.drt_player = {1, 0}; }},
        Change{"Health", [](Floor& f) { --f.player->health_now; }},
        Change{"HurtBlink", [](Floor& f) { ::Run(f.world).player.isHurting = true; }},
        Change{"SecondsLeft", [](Floor& f) { --::Run(f.world).time.time_rest; }},
        Change{"SecondsUsed", [](Floor& f) { ++::Run(f.world).time.time_cost; }},
        Change{"CountdownPaused", [](Floor& f) { ::Run(f.world).time.is_timeOn = false; }},
        Change{"GameTime", [](Floor& f) { f.world.RunFrame(1.0 / 60); }},
        Change{"Paused", [](Floor& f) { f.world.SetTimeScale(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateHash, IsTheSameForWorldsBuiltAlikeAndLeavesOutWhatIsNotGameState) {
    // Both worlds are alive at once, so their objects cannot share addresses; built one after the
    // other, they might reuse the same memory and hide a hashed pointer.
    Floor a, b;
    EXPECT_EQ(a.Hash(), b.Hash()) << "addresses differ, paths and values do not";
    const std::uint64_t before = a.Hash();
    a.wall->SetPosition({5, 5, 0});
    EXPECT_EQ(a.Hash(), before) << "a wall is scenery";
    // -0.0f equals 0.0f but has a different sign bit, so hashing the raw bytes would tell them
    // apart. The crate is used because its position does count, as BodyMoved shows.
    a.crate->SetPosition({-0.0f, 0, 0});
    EXPECT_EQ(a.Hash(), before) << "a zero's sign is not a difference";
}

// Zero shows that leading zeros are kept; the second value shows the highest digit coming first.
TEST(StateHashText, IsSixteenLowercaseHexDigits) {
    EXPECT_EQ(HashText(0), "0000000000000000");
    EXPECT_EQ(HashText(0xABCDEF0123456789ull), "abcdef0123456789");
}

}  // namespace
}  // namespace app
