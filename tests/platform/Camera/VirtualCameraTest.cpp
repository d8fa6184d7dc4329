// The camera rig: the shapes' world bounds, the confinement and damping math, and the rig in a
// world (snap, damped follow, pause, the view it serves).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Platform/Camera/Confiner2D.h"
#include "Platform/Camera/VirtualCamera.h"
#include "Platform/Engine.h"
#include "Platform/PlatformComponents.h"
#include "support/FrameLength.h"

namespace tf::test {
namespace {

/// A headless world with the engine's own components.
struct CameraWorld {
    // The member initializer below has built the world before this body runs, so its registry is
    // there to fill before a test adds components.
    CameraWorld() { tf::RegisterPlatformComponents(world->registry()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
    }
    std::unique_ptr<tf::World> world = std::make_unique<tf::World>(tf::WorldConfig{});
};

// --- shapes and confinement math ---

TEST(ColliderBoundsTest, FollowTheObjectsPositionAndScaleWithTheOffset) {
    CameraWorld g;
    tf::Scene& s = g.world->CreateScene("Shapes");
    tf::GameObject& parent = s.CreateRoot("Parent");
    parent.SetLocalPosition({10, 5, 0});
    // The negative y scale mirrors the shapes, which swaps their lower and upper edges, so the
    // bounds have to be put back in order.
    parent.SetLocalScale({2, -1, 1});
    tf::GameObject& child = s.CreateRoot("Area");
    child.SetParent(&parent);
    child.SetLocalPosition({1, 1, 0});

    auto& box = child.AddComponent<tf::BoxCollider2D>();
    box.size = {4, 2};
    box.offset = {1, 0};
    // Centre (10 + (1 + 1) * 2, 5 + 1 * -1) = (14, 4); half extents (4, 1), the flip kept ordered.
    EXPECT_EQ(box.WorldBounds(), (tf::Bounds2D{{10, 3}, {18, 5}}));

    auto& poly = child.AddComponent<tf::PolygonCollider2D>();
    poly.points = {{0, 0}, {3, 1}, {-1, 2}};
    // Points at local (1..4, 1..3) after the object's place: x 10 + 2 * (0..4), y 5 - (1..3).
    EXPECT_EQ(poly.WorldBounds(), (tf::Bounds2D{{10, 2}, {18, 4}}));
    poly.points.clear();
    // With no points the bounds shrink to the object's own place, (10 + 2 * 1, 5 - 1 * 1) = (12,
    // 4), with no size.
    EXPECT_EQ(poly.WorldBounds(), (tf::Bounds2D{{12, 4}, {12, 4}}));
}

// A wanted view centre and the centre it should be moved to.
struct ConfineCase {
    const char* name;
    tf::Vector2 center;
    tf::Vector2 expected;
};
void PrintTo(const ConfineCase& c, std::ostream* os) { *os << c.name; }

class ConfineViewTest : public ::testing::TestWithParam<ConfineCase> {};

// A view 8 wide and 4 high (half extents 4, 2) in an area from (-10, -5) to (10, 5).
TEST_P(ConfineViewTest, KeepsTheViewRectangleInsideTheArea) {
    // The centre may move within the area shrunk by the half extents: x from -10 + 4 to 10 - 4, y
    // from -5 + 2 to 5 - 2. Each axis is clamped by itself, so (-8, -4.5) becomes (-6, -3) and (6,
    // -3) is already on the edge and stays.
    const tf::Vector2 got = tf::ConfineView(GetParam().center, {4, 2}, {{-10, -5}, {10, 5}});
    EXPECT_FLOAT_EQ(got.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(got.y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(Places, ConfineViewTest,
                         ::testing::Values(ConfineCase{"Inside", {1, 1}, {1, 1}}, ConfineCase{"PastTheRight", {9, 0}, {6, 0}},
                                           ConfineCase{"PastTheLeft", {-30, 0}, {-6, 0}},
                                           ConfineCase{"PastTheTop", {0, 4}, {0, 3}},
                                           ConfineCase{"PastACorner", {-8, -4.5f}, {-6, -3}},
                                           ConfineCase{"OnTheEdge", {6, -3}, {6, -3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfineViewTest, AViewLargerThanTheAreaIsCentredOnIt) {
    // With a half width of 12 the x limits would cross, from -10 + 12 = 2 down to 10 - 12 = -2, so
    // no centre fits and the area's middle, 0, is used. The y limits are still -3 to 3, and 1 lies
    // between them.
    const tf::Vector2 got = tf::ConfineView({7, 1}, {12, 2}, {{-10, -5}, {10, 5}});
    EXPECT_FLOAT_EQ(got.x, 0) << "wider than the area";
    EXPECT_FLOAT_EQ(got.y, 1) << "the other axis is still clamped as usual";
}

TEST(ConfinerTest, TakesTheViewsWidthFromTheAspectAndForgetsTheShapeWhenCleared) {
    CameraWorld g;
    tf::Scene& s = g.world->CreateScene("Shapes");
    tf::GameObject* area = &s.CreateRoot("CameraArea");
    auto& box = area->AddComponent<tf::BoxCollider2D>();
    box.size = {40, 24};
    tf::Confiner2D confiner;
    confiner.SetBoundingShape(box);
    g.world->Destroy(*area);
    g.Frames(1);  // the shape is gone; the confiner kept its bounds
    // The second argument is half the view's height, so the half width is 6 * 16 / 9, about 10.67.
    // The box reaches 20 by 12 from the origin, which leaves (9.33, 6) as the farthest centre
    // towards (100, 100).
    const tf::Vector2 c = confiner.Confine({100, 100}, 6, 16.0f / 9.0f);
    EXPECT_NEAR(c.x, 20 - 6 * 16.0f / 9.0f, 1e-5);
    EXPECT_NEAR(c.y, 12 - 6, 1e-5);
    confiner.Clear();
    EXPECT_EQ(confiner.Confine({100, 100}, 6, 16.0f / 9.0f), (tf::Vector2{100, 100}));
}

TEST(FollowFractionTest, CoversAllButOnePercentInTheDampingTimeHoweverTheFramesFall) {
    for (const int frames : {1, 30, 60, 144}) {
        float left = 1;
        // Each frame leaves 1 - fraction of the way, and these parts multiply. For 1% to be left
        // whatever the frame count, each of n equal frames must leave 0.01^(1/n): 0.01 for a
        // single frame, about 0.858 for each of 30. A fraction that merely grew in proportion to
        // the frame time would make the camera's speed depend on the frame rate.
        for (int i = 0; i < frames; ++i) left *= 1 - tf::FollowFraction(0.5f / static_cast<float>(frames), 0.5f);
        EXPECT_NEAR(left, 0.01f, 1e-4) << frames << " frames";
    }
    EXPECT_EQ(tf::FollowFraction(1.0f / 60, 0), 1) << "no damping snaps";
    EXPECT_EQ(tf::FollowFraction(0, 0.5f), 0) << "a paused frame moves nothing";
}

// --- the rig in a world ---

class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::Scene& s = g.world->CreateScene("Persistent");
        target = &s.CreateRoot("Player");
        target->SetLocalPosition({2, 1, 0});
        rigObject = &s.CreateRoot("VCamera");
        // The target is set before any frame runs, so the first frame in each test is the one that
        // snaps.
        rig = &rigObject->AddComponent<tf::VirtualCamera>();
        rig->follow = target;
        rig->damping = 0.5f;
    }
    // How far the rig still is from the place it would reach if the target stood still.
    float Distance() const { return std::sqrt((rigObject->position() - rig->SettledPosition()).SqrMagnitude()); }

    // Declared before the pointers below, which SetUp fills with objects living in this world.
    CameraWorld g;
    tf::GameObject* target = nullptr;
    tf::GameObject* rigObject = nullptr;
    tf::VirtualCamera* rig = nullptr;
};

TEST_F(RigTest, SnapsOnItsFirstFollowThenTakesFramesToCatchUp) {
    g.Frames(1);
    // The rig takes the target's x and y but stays at z -10. Damping alone would have covered only
    // about 14% of the way in this frame.
    EXPECT_EQ(rigObject->position(), (tf::Vector3{2, 1, -10}));

    target->SetPosition({22, 1, 0});
    g.Frames(1);
    // One of the 30 frames in the damping time leaves about 0.858 of the 20 units, or 17.2.
    EXPECT_GT(Distance(), 15) << "one frame covers a small part of the way";
    g.Frames(29);  // half a second in all: the damping time
    EXPECT_NEAR(Distance(), 0.2f, 1e-3) << "1% of the 20 units is left";
}

TEST_F(RigTest, APausedGameHoldsTheRig) {
    g.Frames(1);
    target->SetPosition({12, 1, 0});
    // The first frame has already snapped, so a rig that ignored the stopped game time would drift
    // towards the new target in the ten frames below.
    g.world->SetTimeScale(0);
    g.Frames(10);
    EXPECT_EQ(rigObject->position(), (tf::Vector3{2, 1, -10}));
}

TEST_F(RigTest, ServesItsConfinedViewWhileEnabledAndItsOwnPositionStaysUnconfined) {
    // The rig serves the view as soon as it is added, before a frame has run.
    EXPECT_EQ(g.world->GetService<tf::ViewProvider>(), rig);
    rig->confiner().SetBounds({{-20, -10}, {20, 10}});
    target->SetPosition({19, 0, 0});
    g.Frames(1);
    const tf::WorldView view = g.world->GetService<tf::ViewProvider>()->CurrentView();
    // The half width of 10.67 keeps the view's centre at or below 20 - 10.67 = 9.33, though the
    // target is at 19. The object itself goes to 19, as checked below: confinement applies to the
    // view handed out and never feeds back into the follow.
    EXPECT_NEAR(view.center.x, 20 - 6 * 16.0f / 9.0f, 1e-5);
    EXPECT_EQ(view.center.y, 0);
    EXPECT_EQ(view.orthoSize, 6);
    EXPECT_EQ(rigObject->position(), (tf::Vector3{19, 0, -10}));

    // Disabling withdraws the service at once, without waiting for a frame, and enabling gives it
    // back the same way.
    rig->SetEnabled(false);
    EXPECT_EQ(g.world->GetService<tf::ViewProvider>(), nullptr);
    target->SetPosition({0, 0, 0});
    g.Frames(3);
    EXPECT_EQ(rigObject->position(), (tf::Vector3{19, 0, -10})) << "a disabled rig stays where it is";
    rig->SetEnabled(true);
    EXPECT_EQ(g.world->GetService<tf::ViewProvider>(), rig);
}

}  // namespace
}  // namespace tf::test
