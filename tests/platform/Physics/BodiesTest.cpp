// Bodies: walls stop fast walkers, layers keep walkers from shoving the player, objects moved
// by code take their bodies along, the kind changes while running, and drawing sits between
// the last two steps (the camera rig follows what is drawn).
#include "PhysicsFixture.h"

namespace tf::test {
namespace {

struct PhysicsBodies : PhysicsFixture {};

struct SpeedRow {
    float speed;  ///< world units per second
    bool bullet;
};

struct PhysicsWalls : PhysicsBodies, ::testing::WithParamInterface<SpeedRow> {};

TEST_P(PhysicsWalls, AWalkerAtFullSpeedDoesNotPassAOneUnitWall) {
    Wall("Wall", {5, 0}, {1, 10});  // x from 4.5 to 5.5
    GameObject& w = Walker("W", {0, 0});
    w.GetComponent<Rigidbody2D>()->SetBullet(GetParam().bullet);
    for (int i = 0; i < 60; ++i) {
        Push(w, {GetParam().speed, 0});
        Steps(1);
    }
    EXPECT_LT(At(w).x, 4.5f - 0.25f + 0.05f);
    EXPECT_GT(At(w).x, 4.0f);  // it did get there
    EXPECT_NEAR(w.GetComponent<Rigidbody2D>()->velocity.x, 0, 0.5f);  // the wall took the speed
}

INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsWalls,
                         ::testing::Values(SpeedRow{8, false}, SpeedRow{20, false}, SpeedRow{60, true}, SpeedRow{90, true}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.speed)) + (info.param.bullet ? "_bullet" : "");
                         });

TEST_F(PhysicsBodies, VelocityMovesTheObjectByWorldUnitsPerSecond) {
    GameObject& w = Walker("W", {1, 2});
    for (int i = 0; i < 50; ++i) {  // one second
        Push(w, {3, -1});
        Steps(1);
    }
    EXPECT_NEAR(At(w).x, 4, 1e-3);
    EXPECT_NEAR(At(w).y, 1, 1e-3);
}

TEST_F(PhysicsBodies, AShapeListedBeforeItsBodyStillMovesWithIt) {
    // Scene files may list the shape first; it joins static and moves onto the body.
    GameObject& w = Make("W", {0, 0}, [](GameObject& o) {
        auto& t = o.AddComponent<CircleCollider2D>();
        t.radius = 0.25f;
        t.isTrigger = true;
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<TriggerRecorder>();
    });
    Area("Far", {5, 0}, {1, 1});
    EXPECT_EQ(physics.bodyCount(), 2);  // the walker's body and the area's static one
    for (int i = 0; i < 25; ++i) {
        Push(w, {10, 0});
        Steps(1);
    }
    EXPECT_EQ(Count("Far Enter W Untagged"), 1);
}

// --- layers ---

void UsePlayerLayers(PhysicsFixture& t) {
    t.Make("Physics", {0, 0}, [](GameObject& o) {
        auto [table, problem] = CollisionLayers::Build({
            {"Player", {}, true},
            {"Partner", {"Player"}, true},
            {"Character", {"Player", "Partner"}, true},
            {"Enemy", {"Player", "Partner"}, true},
        });
        ASSERT_TRUE(table) << problem;
        o.AddComponent<Physics2DSettings>().layers = *table;
    });
}

struct ShoveRow {
    const char* layer;
    bool shoves;
};

struct PhysicsShove : PhysicsBodies, ::testing::WithParamInterface<ShoveRow> {};

TEST_P(PhysicsShove, OnlyWalkersOfLayersThatMeetThePlayerShoveIt) {
    UsePlayerLayers(*this);
    GameObject& player = Walker("Player", {0, 0}, "Player", "Player");
    GameObject& other = Walker("Other", {-2, 0}, "Untagged", GetParam().layer);
    for (int i = 0; i < 25; ++i) {
        Push(player, {0, 0});  // the player stands still, as its behaviour sets it
        Push(other, {8, 0});
        Steps(1);
    }
    if (GetParam().shoves) {
        EXPECT_GT(At(player).x, 0.5f);
    } else {
        EXPECT_NEAR(At(player).x, 0, 1e-4);
        EXPECT_GT(At(other).x, 1.5f);  // it walked through
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, PhysicsShove,
                         ::testing::Values(ShoveRow{"Partner", false}, ShoveRow{"Character", false}, ShoveRow{"Enemy", false},
                                           ShoveRow{"Default", true}),
                         [](const auto& info) { return std::string(info.param.layer); });

TEST_F(PhysicsBodies, WallsStopThePlayerAndTheFollowerAlike) {
    UsePlayerLayers(*this);
    Wall("Wall", {3, 0}, {1, 10});
    GameObject& player = Walker("Player", {0, 1}, "Player", "Player");
    GameObject& partner = Walker("Partner", {0, -1}, "Partner", "Partner");
    for (int i = 0; i < 40; ++i) {
        Push(player, {8, 0});
        Push(partner, {8, 0});
        Steps(1);
    }
    EXPECT_LT(At(player).x, 2.3f);
    EXPECT_LT(At(partner).x, 2.3f);
    EXPECT_GT(At(player).x, 2.0f);
}

TEST_F(PhysicsBodies, ATableSetAfterTheShapesJoinedFiltersThemToo) {
    // The persistent scene's walkers may join before its settings object does.
    GameObject& player = Walker("Player", {0, 0}, "Player", "Player");
    GameObject& partner = Walker("Partner", {-2, 0}, "Partner", "Partner");
    UsePlayerLayers(*this);
    for (int i = 0; i < 25; ++i) {
        Push(player, {0, 0});
        Push(partner, {8, 0});
        Steps(1);
    }
    EXPECT_NEAR(At(player).x, 0, 1e-4);
}

// --- moved by code ---

TEST_F(PhysicsBodies, AnObjectPlacedByCodeTakesItsBodyBeforeTheNextStep) {
    Area("Start", {0, 0}, {2, 2});
    Area("Far", {20, 0}, {2, 2});
    GameObject& p = Walker("P", {0, 0}, "Player");
    Steps(1);
    ASSERT_EQ(Count("Start Enter P Player"), 1);
    TriggerLog().clear();
    p.SetPosition({20, 0, 0});  // a floor change places the player
    EXPECT_EQ(DrawPositionOf(world, p), (Vector3{20, 0, 0}));  // drawn there at once
    Steps(1);
    EXPECT_EQ(At(p), (Vector2{20, 0}));  // not pulled back by the old body
    EXPECT_EQ(Lines(TriggerRecorder::step),
              (std::vector<std::string>{"Start Exit P Player", "P Exit Start Untagged", "Far Enter P Player",
                                        "P Enter Far Untagged", "Far Stay P Player", "P Stay Far Untagged"}));
    // Not smoothed: the next frames draw it where it is, not on the way from the start.
    world.RunFrame(0.01);
    EXPECT_EQ(DrawPositionOf(world, p), (Vector3{20, 0, 0}));
}

TEST_F(PhysicsBodies, MovingAParentMovesTheStaticShapesBelowIt) {
    GameObject& door = Make("Door", {0, 0}, [](GameObject&) {});
    Make("Frame", {0, 0}, [](GameObject& o) {
        auto& b = o.AddComponent<BoxCollider2D>();
        b.size = {2, 2};
        b.isTrigger = true;
        o.AddComponent<TriggerRecorder>();
    }, &door);
    Walker("P", {10, 0}, "Player");
    Steps(1);
    EXPECT_TRUE(Lines().empty());
    door.SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("Frame Enter P Player"), 1);
}

// --- the kind while running ---

TEST_F(PhysicsBodies, ARescuedCharacterTurnsDynamicAtOnceAndWallsStopItFromThen) {
    Wall("Wall", {2, 0}, {1, 10});
    GameObject& c = Walker("Chara", {0, 0}, "Untagged", "Default", RigidbodyType2D::Kinematic);
    auto& rb = *c.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 10; ++i) {
        rb.velocity = {0, 5};  // kinematic: walls do not stop it, nor does anything else
        Steps(1);
    }
    EXPECT_NEAR(At(c).y, 1, 1e-3);
    rb.SetBodyType(RigidbodyType2D::Dynamic);
    for (int i = 0; i < 30; ++i) {
        rb.velocity = {12, 0};
        Steps(1);
    }
    EXPECT_LT(At(c).x, 1.3f);
}

TEST_F(PhysicsBodies, APlainAssignmentOfTheKindTakesEffectBeforeTheNextStep) {
    Area("Room", {0, 0}, {4, 4});
    GameObject& c = Walker("Chara", {0, 0}, "Untagged", "Default", RigidbodyType2D::Kinematic);
    Steps(2);
    EXPECT_TRUE(Lines().empty());
    c.GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Dynamic;
    Steps(1);
    EXPECT_EQ(Count("Room Enter Chara Untagged"), 1);
}

TEST_F(PhysicsBodies, ChangingTheKindKeepsATriggerContactWithoutLeaveOrEnter) {
    // The player stands in a waiting character's area when the character starts walking.
    GameObject& chara = Make("Chara", {0, 0}, [](GameObject& o) {
        o.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        auto& area = o.AddComponent<BoxCollider2D>();
        area.size = {2, 2};
        area.isTrigger = true;
        o.AddComponent<TriggerRecorder>();
    });
    Walker("P", {0.5f, 0}, "Player");
    Steps(2);
    ASSERT_EQ(Count("Chara Enter P Player"), 1);
    chara.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(3);
    EXPECT_EQ(Count("Chara Enter P Player"), 1);
    EXPECT_EQ(Count("Chara Exit P Player"), 0);
    EXPECT_EQ(Count("Chara Stay P Player"), 5);
}

// --- drawing ---

TEST_F(PhysicsBodies, DrawingSitsBetweenTheLastTwoStepsByTheShareOfAStepLeft) {
    GameObject& w = Walker("W", {0, 0});
    Make("Sprite", {0, 0.5f}, [](GameObject&) {}, &w);
    auto& rb = *w.GetComponent<Rigidbody2D>();
    rb.velocity = {10, 0};  // 0.2 units per step
    Steps(2);
    const float before = At(w).x;
    rb.velocity = {10, 0};
    world.RunFrame(0.035);  // one step, and 0.015 of the next waits
    const float after = At(w).x;
    ASSERT_NEAR(after - before, 0.2f, 1e-4);
    ASSERT_NEAR(world.time().fixedStepFraction, 0.75f, 1e-4);
    EXPECT_NEAR(DrawPositionOf(world, w).x, before + 0.75f * 0.2f, 1e-4);
    // Objects below the body are drawn with it; the game still reads the step's position.
    const GameObject& sprite = *w.FindChild("Sprite");
    EXPECT_NEAR(DrawPositionOf(world, sprite).x, before + 0.75f * 0.2f, 1e-4);
    EXPECT_NEAR(DrawPositionOf(world, sprite).y, 0.5f, 1e-6);
    EXPECT_EQ(At(w).x, after);
    // Static things are drawn where they are.
    GameObject& wall = Wall("Wall", {5, 5}, {1, 1});
    EXPECT_EQ(DrawPositionOf(world, wall), wall.position());
}

TEST_F(PhysicsBodies, TheCameraRigFollowsWhereItsTargetIsDrawn) {
    GameObject& w = Walker("W", {0, 0});
    GameObject& rigObject = Make("Rig", {0, 0}, [](GameObject&) {});
    auto& rig = rigObject.AddComponent<VirtualCamera>();
    rig.damping = 0;
    rig.followOffset = {0, 0, -10};
    rig.SetFollow(&w);
    auto& rb = *w.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 6; ++i) {
        rb.velocity = {10, 0};
        world.RunFrame(1.0 / 60.0);  // frames and steps out of step
        const Vector3 drawn = DrawPositionOf(world, w);
        EXPECT_NEAR(rigObject.position().x, drawn.x, 1e-5) << "frame " << i;
        EXPECT_NEAR(rigObject.position().z, -10, 1e-5);
    }
}

TEST(PhysicsInstall, ASystemInstalledLateTakesInWhatIsAlreadyEnabled) {
    PhysicsSystem2D physics;
    World world{WorldConfig{}};
    Scene& scene = world.CreateScene("Main");
    GameObject& walker = scene.CreateRoot("W");
    walker.AddComponent<Rigidbody2D>();
    walker.AddComponent<CircleCollider2D>();
    GameObject& wall = scene.CreateRoot("Wall");
    wall.AddComponent<BoxCollider2D>();
    physics.Install(world);
    EXPECT_EQ(physics.bodyCount(), 2);
    EXPECT_EQ(physics.fixtureCount(*walker.GetComponent<Collider2D>()), 1);
    walker.GetComponent<Rigidbody2D>()->velocity = {5, 0};
    world.RunFrame(0.02);
    EXPECT_NEAR(walker.position().x, 0.1f, 1e-5);
}

}  // namespace
}  // namespace tf::test
