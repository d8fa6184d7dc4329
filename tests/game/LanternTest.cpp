// A guard's lantern light on a small fixture: it lies centred on the guard's trigger circle and is
// exactly as wide, whatever the guard's scale (flipped too); a circle that blocks or one on another
// object is not the reach, and without a reach the light stays as placed.
#include <cmath>

#include "Assets/Scripts/Lantern.h"
#include "GameTestSupport.h"
#include "Platform/Physics/CircleCollider2D.h"

namespace game_test {
namespace {

struct ReachCase {
    const char* name;
    tf::Vector3 guardScale;
    float radius;
    tf::Vector2 offset;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class LanternTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        scene = &world().CreateScene("Guards");
    }
    /// A guard with a light; the light's object starts inactive so that it fits itself when the
    /// test switches it on, after the guard's shapes are set.
    tf::GameObject& Guard(tf::Vector3 scale) {
        tf::GameObject& guard = scene->CreateRoot("Guard");
        guard.SetPosition({5, -3, 0});
        guard.SetLocalScale(scale);
        tf::GameObject& light = guard.CreateChild("Lantern");
        light.SetActive(false);
        light.SetLocalPosition({7, 7, 0});
        light.SetLocalScale({3, 3, 1});
        light.AddComponent<Lantern>();
        return guard;
    }
    static tf::CircleCollider2D& Circle(tf::GameObject& o, float radius, tf::Vector2 offset, bool trigger) {
        auto& c = o.AddComponent<tf::CircleCollider2D>();
        c.radius = radius;
        c.offset = offset;
        c.isTrigger = trigger;
        return c;
    }
    static tf::GameObject& Light(tf::GameObject& guard) { return *guard.FindChild("Lantern"); }

    tf::Scene* scene = nullptr;
};

class LanternReachTest : public LanternTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(LanternReachTest, TheLightIsCentredOnTheReachAndAsWideAsIt) {
    const ReachCase& c = GetParam();
    tf::GameObject& guard = Guard(c.guardScale);
    Circle(guard, 0.3f, {}, false);  // the guard's body: it blocks, it does not hurt
    const tf::CircleCollider2D& reach = Circle(guard, c.radius, c.offset, true);
    Light(guard).SetActive(true);

    const tf::GameObject& light = Light(guard);
    const tf::Vector2 centre = reach.WorldBounds().Center();
    EXPECT_NEAR(light.position().x, centre.x, 1e-4);
    EXPECT_NEAR(light.position().y, centre.y, 1e-4);
    // The sprite is one unit across at scale 1: its width in the world is the light's scale.
    EXPECT_NEAR(std::abs(light.lossyScale().x), 2 * reach.WorldRadius(), 1e-4);
    EXPECT_NEAR(std::abs(light.lossyScale().y), 2 * reach.WorldRadius(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, LanternReachTest,
    ::testing::Values(ReachCase{"Plain", {1, 1, 1}, 1.2f, {0, 0}}, ReachCase{"Offset", {1, 1, 1}, 0.8f, {0.5f, -0.25f}},
                      ReachCase{"Grown", {2, 2, 1}, 1.0f, {0.25f, 0}}, ReachCase{"Uneven", {1, 3, 1}, 0.5f, {0, 0.5f}},
                      ReachCase{"Flipped", {-1.5f, 1.5f, 1}, 1.0f, {0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanternTest, WithoutATriggerCircleOnTheGuardItselfTheLightStaysAsPlaced) {
    tf::GameObject& guard = Guard({1, 1, 1});
    Circle(guard, 0.4f, {}, false);
    Circle(guard.CreateChild("Ear"), 2.0f, {}, true);  // a trigger, but another object's
    Light(guard).SetActive(true);
    EXPECT_EQ(Light(guard).GetComponent<Lantern>()->Reach(), nullptr);
    EXPECT_EQ(Light(guard).localPosition(), (tf::Vector3{7, 7, 0}));
    EXPECT_EQ(Light(guard).localScale(), (tf::Vector3{3, 3, 1}));
}

TEST_F(LanternTest, ALightWithNoGuardAboveItFindsNoReach) {
    tf::GameObject& loose = scene->CreateRoot("Lantern");
    Circle(loose, 1.0f, {}, true);  // its own circle is not a guard's
    EXPECT_EQ(loose.AddComponent<Lantern>().Reach(), nullptr);
    EXPECT_EQ(loose.localScale(), (tf::Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace game_test
