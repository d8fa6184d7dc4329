// The first minute of a run on the game's own first floor: no guard comes near the start
// room's door for 15 s after the narration, however soon it is skipped; each guard's lantern
// light lies exactly over its reach; and the keys do not walk the player while the narration
// panel covers the screen.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "Assets/Scripts/Lantern.h"
#include "Assets/Scripts/RunState.h"

#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"
#include "Platform/Physics/BoxCollider2D.h"
#include "Platform/Physics/CircleCollider2D.h"
#include "Platform/Physics/PhysicsSystem2D.h"

namespace game_test {
namespace {

// A guard whose lantern comes closer than this to the doorway could catch a player who has
// just stepped out of it: two or three steps of the corridor.
constexpr float kClearOfTheDoor = 4.0f;
constexpr int kFirstSeconds = 15;

class FirstMinuteTest : public RealPlayTest {
protected:
    bool Covered() const { return world().Single<TalkBox>() && world().Single<TalkBox>()->NarrationCovers(); }
    tf::Vector3 At() const { return world().Single<Player>()->gameObject().position(); }
};

// --- the guards keep away from the start door ---

/// How far the guard's reach (its trigger circle) is from the box: 0 or less when they touch.
float GapBetween(const tf::CircleCollider2D& reach, const tf::Bounds2D& box) {
    const tf::Vector2 c = reach.WorldBounds().Center();
    const float dx = std::max({box.min.x - c.x, 0.0f, c.x - box.max.x});
    const float dy = std::max({box.min.y - c.y, 0.0f, c.y - box.max.y});
    return std::sqrt(dx * dx + dy * dy) - reach.WorldRadius();
}

struct SkipCase {
    const char* name;
    double skipAfter;  ///< seconds after the narration begins; below 0: never, it plays out
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class FirstSecondsAtTheDoor : public FirstMinuteTest, public ::testing::WithParamInterface<SkipCase> {};

// Guards do not look at the player, so their rounds are the same in every route: each route
// skips the narration a second after it begins, the middle case here.
TEST_P(FirstSecondsAtTheDoor, NoGuardComesNearTheStartDoorUntilFifteenSecondsAfterTheNarration) {
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play && Covered(); }, 900));
    const tf::GameObject* door = world().FindByPath("/Rooms/StartRoom/door");
    ASSERT_NE(door, nullptr);
    const tf::Bounds2D doorway = door->GetComponent<tf::BoxCollider2D>()->WorldBounds();
    std::vector<std::pair<std::string, const tf::CircleCollider2D*>> reaches;
    const tf::GameObject* enemies = world().FindByPath("/Enemies");
    ASSERT_NE(enemies, nullptr);
    for (const auto& guard : enemies->children())
        for (const tf::CircleCollider2D* c : guard->GetComponentsInChildren<tf::CircleCollider2D>())
            if (c->isTrigger) reaches.emplace_back(guard->name(), c);
    ASSERT_GE(reaches.size(), 3u) << "the first floor's guards";

    float closest = std::numeric_limits<float>::max();
    std::string who;
    double when = 0, sinceCovered = 0;
    long countdownFrames = -1;  // frames since the countdown came on
    bool skipped = false;
    const int maxFrames = 60 * 60;
    for (int i = 0; i < maxFrames && countdownFrames < 60L * kFirstSeconds; ++i) {
        if (!skipped && GetParam().skipAfter >= 0 && sinceCovered >= GetParam().skipAfter) {
            world().Single<TalkBox>()->Btn_SkipBlackTalk();
            skipped = true;
        }
        Frames(1);
        sinceCovered += kFrame;
        if (countdownFrames >= 0 || ::Run(world()).time.is_timeOn) ++countdownFrames;
        for (const auto& [name, reach] : reaches) {
            const float gap = GapBetween(*reach, doorway);
            if (gap < closest) closest = gap, who = name, when = sinceCovered;
        }
    }
    ASSERT_GE(countdownFrames, 60L * kFirstSeconds) << "the countdown never ran 15 s";
    EXPECT_GT(closest, kClearOfTheDoor) << who << " came within " << closest << " units of the start door "
                                        << when << " s after the narration began";
    EXPECT_EQ(IndexOfEvent("hurt 0"), -1);
}

INSTANTIATE_TEST_SUITE_P(Narration, FirstSecondsAtTheDoor,
                         ::testing::Values(SkipCase{"SkippedAtOnce", 0}, SkipCase{"SkippedAfterASecondAsTheRoutesDo", 1},
                                           SkipCase{"PlayedOutWhileThePlayerStandsStill", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the lantern shows the reach ---

/// A PNG's width in pixels, from its header.
int PngWidth(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24]{};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    return in ? (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19] : 0;
}

/// The light's drawn width in world units (a Simple sprite: its pixels over pixelsPerUnit,
/// times the object's scale).
float LightWidth(const tf::GameObject& light) {
    const tf::SpriteRenderer* sr = light.GetComponent<tf::SpriteRenderer>();
    const int px = PngWidth(std::string(TWOFLOORS_REAL_RESOURCES_DIR) + "/" + sr->sprite + ".png");
    return static_cast<float>(px) / sr->pixelsPerUnit * light.lossyScale().x;
}

TEST_F(FirstMinuteTest, EveryGuardsLanternLightLiesExactlyOverItsReach) {
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play; }, 900));
    const tf::GameObject* enemies = world().FindByPath("/Enemies");
    ASSERT_NE(enemies, nullptr);
    int lit = 0;
    for (const auto& guard : enemies->children()) {
        SCOPED_TRACE(guard->name());
        const tf::GameObject* light = guard->FindChild("Lantern");
        ASSERT_NE(light, nullptr);
        const tf::CircleCollider2D* reach = light->GetComponent<Lantern>()->Reach();
        ASSERT_NE(reach, nullptr);
        EXPECT_TRUE(reach->isTrigger);
        const tf::Vector2 c = reach->WorldBounds().Center();
        EXPECT_NEAR(light->position().x, c.x, 1e-4);
        EXPECT_NEAR(light->position().y, c.y, 1e-4);
        EXPECT_NEAR(LightWidth(*light), 2 * reach->WorldRadius(), 1e-4) << "the light's edge is the reach's";
        EXPECT_GT(reach->WorldRadius(), 0.5f) << "wider than the guard's body, so the light shows round it";
        ++lit;
    }
    EXPECT_GE(lit, 3);
}

TEST_F(FirstMinuteTest, ALanternFollowsItsGuardsReachAndScale) {
    tf::GameObject& guard = world().FindScene("Persistent")->CreateRoot("Guard");
    guard.SetLocalScale({2, 2, 1});
    auto& body = guard.AddComponent<tf::CircleCollider2D>();  // the solid body, not the reach
    body.radius = 0.3f;
    auto& reach = guard.AddComponent<tf::CircleCollider2D>();
    reach.radius = 1.25f;
    reach.offset = {0, 0.5f};
    reach.isTrigger = true;
    tf::GameObject& light = guard.CreateChild("Lantern");
    auto& sr = light.AddComponent<tf::SpriteRenderer>();
    sr.sprite = "Sprites/Tiles/lantern_light";
    sr.pixelsPerUnit = 64;
    light.AddComponent<Lantern>();
    Frames(1);
    EXPECT_NEAR(LightWidth(light), 2 * 1.25f * 2, 1e-4);
    EXPECT_NEAR(light.position().y, guard.position().y + 0.5f * 2, 1e-4);
}

// --- the narration holds the keys ---

TEST_F(FirstMinuteTest, KeysAndThePadWalkNobodyUnderTheNarrationAndWalkOnceItHasGone) {
    using T = tf::InputEvent::Type;
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play && Covered(); }, 900));
    const tf::Vector3 before = At();
    input.Push(tf::InputEvent::KeyPress(T::KeyDown, tf::Key::S));
    input.Push(tf::PadEvent::Plug(tf::PadEvent::Type::Added, 0));
    input.Push(tf::PadEvent::StickAt(0, {1, 0}));
    Frames(120);
    ASSERT_TRUE(Covered()) << "the narration is still up";
    EXPECT_EQ(::Run(world()).joystick.move_player, (tf::Vector2{0, 0}));
    EXPECT_EQ(At(), before) << "the player stood still under the narration";

    // Skipped: once the panel fades it takes no touch, and the held key and stick walk again.
    world().Single<TalkBox>()->Btn_SkipBlackTalk();
    ASSERT_TRUE(RunUntil([&] { return !Covered(); }, 60));
    Frames(60);
    EXPECT_GT(::Run(world()).joystick.move_player.SqrMagnitude(), 0.5f);
    EXPECT_GT(At().x, before.x + 0.5f) << "the stick walks east";
    EXPECT_LT(At().y, before.y - 0.5f) << "the key walks south";
}

}  // namespace
}  // namespace game_test
