// Trigger contacts: the order of leave, enter and stay across and within steps, leave at once
// when a shape goes away (deactivated, disabled, destroyed, unloaded), one pair per pair of
// shapes, events that tell where each step left the bodies (in the order pairs began), layers,
// and every kind of contact the game's areas and walkers need.
#include <algorithm>
#include <optional>

#include "PhysicsFixture.h"

namespace tf::test {
namespace {

using Events = std::vector<std::string>;

struct PhysicsContacts : PhysicsFixture {};

TEST_F(PhysicsContacts, CrossingTwoAreasLeavesThenEntersThenStaysEachStep) {
    // Areas A (-1..1) and B (2..4); the walker (radius 0.25) goes one unit per step from x = -3.
    Area("A", {0, 0}, {2, 2});
    Area("B", {3, 0}, {2, 2});
    GameObject& w = Walker("W", {-3, 0});
    for (int i = 0; i < 8; ++i) {
        Push(w, {50, 0});
        Steps(1);
    }
    // Steps: x = -2 (nothing), -1 (enters A), 0, 1, 2 (leaves A, enters B), 3, 4, 5 (leaves B).
    EXPECT_TRUE(Lines(1).empty());
    EXPECT_EQ(Lines(2), (Events{"A Enter W Untagged", "W Enter A Untagged", "A Stay W Untagged", "W Stay A Untagged"}));
    EXPECT_EQ(Lines(3), (Events{"A Stay W Untagged", "W Stay A Untagged"}));
    EXPECT_EQ(Lines(5), (Events{"A Exit W Untagged", "W Exit A Untagged",  //
                               "B Enter W Untagged", "W Enter B Untagged",  //
                               "B Stay W Untagged", "W Stay B Untagged"}));
    EXPECT_EQ(Lines(8), (Events{"B Exit W Untagged", "W Exit B Untagged"}));
    EXPECT_EQ(Count("A Stay W Untagged"), 3);  // steps 2, 3 and 4
    EXPECT_EQ(Count("B Stay W Untagged"), 3);  // steps 5, 6 and 7
}

TEST_F(PhysicsContacts, StayComesOnEveryStepWhileABodyStandsInside) {
    Area("Room", {0, 0}, {4, 4});
    Walker("Still", {0.5f, 0});
    Steps(10);
    EXPECT_EQ(Count("Room Enter Still Untagged"), 1);
    EXPECT_EQ(Count("Room Stay Still Untagged"), 10);
    EXPECT_EQ(Count("Still Stay Room Untagged"), 10);
    EXPECT_EQ(Count("Room Exit Still Untagged"), 0);
}

// --- a step's events tell where it left the bodies ---

struct StepRow {
    const char* name;
    float startX;                 ///< where the walker stands for a step first
    std::optional<float> placeX;  ///< placed there by code just before the step
    float move;                   ///< units the step itself carries it along x
    Events heard;                 ///< the area's phases in that step (the walker hears the same)
    bool touchingAfter;
};

struct PhysicsStepEvents : PhysicsContacts, ::testing::WithParamInterface<StepRow> {};

TEST_P(PhysicsStepEvents, TheStepThatMovesTheWalkerTellsWhereItLeftIt) {
    // The room spans x -1..1 and the walker's circle has radius 0.25: they touch for |x| < 1.25.
    const StepRow& row = GetParam();
    GameObject& room = Area("Room", {0, 0}, {2, 2});
    GameObject& w = Walker("W", {row.startX, 0});
    Steps(1);
    TriggerLog().clear();
    if (row.placeX) w.SetPosition({*row.placeX, 0, 0});
    Push(w, {row.move / 0.02f, 0});
    Steps(1);
    ASSERT_NEAR(At(w).x, row.placeX.value_or(row.startX) + row.move, 1e-4);
    auto phases = [](const std::string& self) {
        Events out;
        for (const std::string& line : Lines())
            if (line.starts_with(self + " ")) out.push_back(line.substr(self.size() + 1, line.find(' ', self.size() + 1) - self.size() - 1));
        return out;
    };
    EXPECT_EQ(phases("Room"), row.heard);
    EXPECT_EQ(phases("W"), row.heard);
    EXPECT_EQ(physics.IsTouching(*room.GetComponent<Collider2D>(), *w.GetComponent<Collider2D>()), row.touchingAfter);
    // Nothing was left over for the next step, where the walker stands still.
    TriggerLog().clear();
    Push(w, {0, 0});
    Steps(1);
    EXPECT_EQ(phases("Room"), row.touchingAfter ? Events{"Stay"} : Events{});
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PhysicsStepEvents,
    ::testing::Values(StepRow{"WalksIn", -2, std::nullopt, 1, {"Enter", "Stay"}, true},
                      StepRow{"WalksOut", 1, std::nullopt, 1, {"Exit"}, false},
                      StepRow{"StandsInside", 0, std::nullopt, 0, {"Stay"}, true},
                      StepRow{"PlacedIn", 5, 0.0f, 0, {"Enter", "Stay"}, true},
                      StepRow{"PlacedOut", 0, 5.0f, 0, {"Exit"}, false},
                      StepRow{"PlacedInAndWalksOutInTheSameStep", 5, 1.0f, 1, {}, false},
                      StepRow{"PlacedOutAndWalksBackInTheSameStep", 0, 2.0f, -1, {"Stay"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs that begin in one step are heard in the order Box2D meets them: those already touching
// where the step began (a walker placed by code) before those touching only where it ended,
// however Box2D's own list of contacts is ordered.
struct OrderRow {
    const char* name;
    float walkerX;  ///< the walking one's start, one step short of the right-hand room
    float move;
};

struct PhysicsPairOrder : PhysicsContacts, ::testing::WithParamInterface<OrderRow> {};

TEST_P(PhysicsPairOrder, APairTouchingWhereTheStepBeganIsHeardFirst) {
    Area("Left", {-10, 0}, {2, 2});
    Area("Right", {10, 0}, {2, 2});
    GameObject& placed = Walker("Placed", {0, 5});
    GameObject& walking = Walker("Walking", {GetParam().walkerX, 0});
    Steps(1);
    ASSERT_TRUE(Lines().empty());
    placed.SetPosition({-10, 0, 0});
    Push(walking, {GetParam().move / 0.02f, 0});
    Steps(1);
    Events rooms;
    for (const std::string& line : Lines()) {
        const bool left = line.starts_with("Left ") || line.starts_with("Placed ");
        rooms.push_back(std::string(left ? "Left " : "Right ") + line.substr(line.find(' ') + 1, 5));
    }
    EXPECT_EQ(rooms, (Events{"Left Enter", "Left Enter", "Right Enter", "Right Enter",  //
                             "Left Stay ", "Left Stay ", "Right Stay ", "Right Stay "}));
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, PhysicsPairOrder,
    ::testing::Values(OrderRow{"ContactMadeDuringTheStep", 8, 1},      // out of Box2D's reach before the step
                      OrderRow{"ContactThereBeforeTheStep", 8.6f, 0.5f}),  // within reach, not touching
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, WallsTakenAwayBeforeTheirFirstStepMoveNothingAndSendNothing) {
    // Enough parts that Box2D pairs them up before they go (a floor unloaded while it loads).
    Area("Room", {0, 0}, {4, 4});
    GameObject& w = Walker("W", {0.5f, 0});
    GameObject& walls = Make("Walls", {0, 50}, [](GameObject& o) {
        for (int i = 0; i < 200; ++i) {
            auto& box = o.AddComponent<BoxCollider2D>();
            box.size = {1, 1};
            box.offset = {static_cast<float>(i % 20), static_cast<float>(i / 20)};
        }
    });
    const Collider2D& aWall = *walls.GetComponent<Collider2D>();
    ASSERT_EQ(physics.fixtureCount(aWall), 1);
    walls.SetActive(false);
    EXPECT_EQ(physics.fixtureCount(aWall), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(At(w), (Vector2{0.5f, 0}));
    Push(w, {5, 0});
    Steps(1);
    EXPECT_NEAR(At(w).x, 0.6f, 1e-5);
    EXPECT_EQ(Count("Room Enter W Untagged"), 1);
    EXPECT_EQ(Count("Room Stay W Untagged"), 1);
}

// --- leaving when a shape goes away ---

struct GoneRow {
    const char* name;
    std::function<void(PhysicsContacts&, GameObject& area, GameObject& walker)> act;
    bool walkerHears;  ///< the walker's own components still run
    bool areaHears;
};

struct PhysicsLeave : PhysicsContacts, ::testing::WithParamInterface<GoneRow> {};

TEST_P(PhysicsLeave, LeaveReachesEverySideStillActiveAtOnceAndNothingFollows) {
    Scene& floor = world.CreateScene("Floor");
    GameObject& area = Area("Room", {0, 0}, {4, 4}, "Default", &floor);
    GameObject& walker = Walker("P", {0, 0}, "Player");
    Steps(2);
    ASSERT_EQ(Count("Room Enter P Player"), 1);
    TriggerLog().clear();
    GetParam().act(*this, area, walker);
    EXPECT_EQ(Count("P Exit Room Untagged"), GetParam().walkerHears ? 1 : 0);
    EXPECT_EQ(Count("Room Exit P Player"), GetParam().areaHears ? 1 : 0);
    const size_t afterLeave = TriggerLog().size();
    Steps(3);
    // Whatever stays active sees no more contact with the shape that went.
    EXPECT_EQ(TriggerLog().size(), afterLeave);
}

INSTANTIATE_TEST_SUITE_P(
    WaysToGo, PhysicsLeave,
    ::testing::Values(
        GoneRow{"AreaDeactivated", [](auto&, GameObject& a, GameObject&) { a.SetActive(false); }, true, false},
        GoneRow{"WalkerDeactivated", [](auto&, GameObject&, GameObject& w) { w.SetActive(false); }, false, true},
        GoneRow{"AreaShapeDisabled",
                [](auto&, GameObject& a, GameObject&) { a.GetComponent<Collider2D>()->SetEnabled(false); }, true, true},
        GoneRow{"WalkerBodyDisabledShapeGoesStaticAndLeaves",
                [](auto&, GameObject&, GameObject& w) { w.GetComponent<Rigidbody2D>()->SetEnabled(false); }, true, true},
        GoneRow{"AreaDestroyedAtEndOfFrame",
                [](PhysicsContacts& t, GameObject& a, GameObject&) {
                    t.world.Destroy(a);
                    t.world.RunFrame(0.0);  // no step: only the end-of-frame destroy
                },
                true, false},
        GoneRow{"WalkerDestroyedAtEndOfFrame",
                [](PhysicsContacts& t, GameObject&, GameObject& w) {
                    t.world.Destroy(w);
                    t.world.RunFrame(0.0);
                },
                false, true},
        GoneRow{"FloorUnloaded",
                [](PhysicsContacts& t, GameObject&, GameObject&) {
                    t.world.UnloadSceneAsync("Floor");
                    t.world.RunFrame(0.0);
                },
                true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, AHookThatDeactivatesTheOtherSideStopsTheRestOfThatPairsEvents) {
    GameObject& area = Area("Goal", {0, 0}, {2, 2});
    GameObject& walker = Walker("P", {0, 0}, "Player");
    // The area's enter hook hides the walker, as a rescued character hides itself.
    area.GetComponent<TriggerRecorder>()->onEnter = [&](const Trigger&) { walker.SetActive(false); };
    Steps(1);
    // The area heard enter and, as the walker went, leave; the walker (inactive) heard nothing, and no stay
    // followed.
    EXPECT_EQ(Lines(), (Events{"Goal Enter P Player", "Goal Exit P Player"}));
    Steps(2);
    EXPECT_EQ(Lines(), (Events{"Goal Enter P Player", "Goal Exit P Player"}));
    walker.SetActive(true);
    Steps(1);
    EXPECT_EQ(Count("Goal Enter P Player"), 2);
}

// --- one pair per pair of shapes, events on the body's object too ---

TEST_F(PhysicsContacts, AConcavePolygonOfSeveralPartsEntersAndLeavesOnce) {
    // A U: two arms joined at the bottom; the walker stands across the bottom and an arm.
    GameObject& u = Make("U", {0, 0}, [](GameObject& o) {
        auto& p = o.AddComponent<PolygonCollider2D>();
        p.points = {{-3, -1}, {3, -1}, {3, 3}, {2, 3}, {2, 0}, {-2, 0}, {-2, 3}, {-3, 3}};
        p.isTrigger = true;
        o.AddComponent<TriggerRecorder>();
    });
    ASSERT_GT(physics.fixtureCount(*u.GetComponent<Collider2D>()), 1);
    GameObject& w = Make("W", {2.5f, -0.2f}, [](GameObject& o) {
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<BoxCollider2D>().size = {1.5f, 1.5f};
        o.AddComponent<TriggerRecorder>();
    });
    Steps(2);
    EXPECT_EQ(Count("U Enter W Untagged"), 1);
    EXPECT_EQ(Count("U Stay W Untagged"), 2);
    w.SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("U Exit W Untagged"), 1);
}

TEST_F(PhysicsContacts, AShapeBelowTheBodyTellsTheShapesObjectAndTheBodysObject) {
    GameObject& player = Make("Player", {0, 0}, [](GameObject& o) {
        o.SetTag("Player");
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<TriggerRecorder>();
    });
    Make("Feet", {0, -0.5f}, [](GameObject& o) {
        o.AddComponent<CircleCollider2D>().radius = 0.25f;
        o.AddComponent<TriggerRecorder>();
    }, &player);
    Area("Mat", {0, -0.5f}, {1, 1});
    Steps(1);
    // Both of the walker's objects hear it; the area is told the body's object and its tag.
    // (Which side of a pair hears first is not promised; every enter comes before every stay.)
    const Events log = Lines(1);
    ASSERT_EQ(log.size(), 6u);
    const Events enters(log.begin(), log.begin() + 3), stays(log.begin() + 3, log.end());
    for (const char* line : {"Feet Enter Mat Untagged", "Player Enter Mat Untagged", "Mat Enter Player Player"})
        EXPECT_EQ(std::count(enters.begin(), enters.end(), line), 1) << line;
    for (const char* line : {"Feet Stay Mat Untagged", "Player Stay Mat Untagged", "Mat Stay Player Player"})
        EXPECT_EQ(std::count(stays.begin(), stays.end(), line), 1) << line;
}

// --- the contacts the game needs ---

// The layer table a floor would use (see Assets/Scenes/README.md).
void UseGameLayers(PhysicsFixture& t) {
    t.Make("Physics", {0, 0}, [](GameObject& o) {
        auto [table, problem] = CollisionLayers::Build({
            {"Player", {}, true},
            {"Partner", {"Player"}, true},
            {"Character", {"Player", "Partner"}, true},
            {"Enemy", {"Player", "Partner", "Character", "Enemy"}, true},
            {"Trigger", {"Trigger", "Character", "Enemy"}, false},
            {"Wall", {"Trigger"}, false},
        });
        ASSERT_TRUE(table) << problem;
        o.AddComponent<Physics2DSettings>().layers = *table;
    });
}

struct ContactRow {
    const char* name;
    const char* walkerTag;    ///< "Player" or "Partner"
    RigidbodyType2D areaBody;  ///< the area's own body; Static: a body-less area
};

struct PhysicsGameContacts : PhysicsContacts, ::testing::WithParamInterface<ContactRow> {};

TEST_P(PhysicsGameContacts, TheAreaSeesTheWalker) {
    UseGameLayers(*this);
    const ContactRow& row = GetParam();
    const std::string walkerLayer = std::string(row.walkerTag) == "Player" ? "Player" : "Partner";
    Walker(row.walkerTag, {5, 0}, row.walkerTag, walkerLayer);
    Make(row.name, {0, 0}, [&](GameObject& o) {
        if (row.areaBody != RigidbodyType2D::Static) {
            o.AddComponent<Rigidbody2D>().bodyType = row.areaBody;
            auto& solid = o.AddComponent<CircleCollider2D>();  // the character's or enemy's own figure
            solid.radius = 0.3f;
            solid.layer = row.areaBody == RigidbodyType2D::Kinematic ? "Character" : "Enemy";
        }
        auto& area = o.AddComponent<BoxCollider2D>();
        area.size = {2, 2};
        area.isTrigger = true;
        area.layer = "Trigger";
        o.AddComponent<TriggerRecorder>();
    });
    Steps(1);
    EXPECT_TRUE(Lines().empty());
    scene.FindRoot(row.walkerTag)->SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(std::string(row.name) + " Enter " + row.walkerTag + " " + row.walkerTag), 1);
    EXPECT_EQ(Count(std::string(row.walkerTag) + " Enter " + row.name + " Untagged"), 1);
    scene.FindRoot(row.walkerTag)->SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(std::string(row.name) + " Exit " + row.walkerTag + " " + row.walkerTag), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsGameContacts,
    ::testing::Values(ContactRow{"WaitingCharacter", "Player", RigidbodyType2D::Kinematic},
                      ContactRow{"Enemy", "Player", RigidbodyType2D::Dynamic},
                      ContactRow{"Portal", "Player", RigidbodyType2D::Static},
                      ContactRow{"Goal", "Player", RigidbodyType2D::Static},
                      ContactRow{"Item", "Player", RigidbodyType2D::Static},
                      ContactRow{"TalkArea", "Player", RigidbodyType2D::Static},
                      ContactRow{"Room", "Player", RigidbodyType2D::Static},
                      ContactRow{"Door", "Player", RigidbodyType2D::Static},
                      ContactRow{"Enemy", "Partner", RigidbodyType2D::Dynamic},
                      ContactRow{"Room", "Partner", RigidbodyType2D::Static},
                      ContactRow{"Door", "Partner", RigidbodyType2D::Static}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.walkerTag; });

struct FilterRow {
    const char* walkerLayer;
    bool meets;  ///< the game's table lets it meet the "Trigger" layer
};

struct PhysicsTriggerFilter : PhysicsContacts, ::testing::WithParamInterface<FilterRow> {};

TEST_P(PhysicsTriggerFilter, AnAreaOnlySeesWalkersOfLayersThatMeetIt) {
    UseGameLayers(*this);
    GameObject& room = Make("Room", {0, 0}, [](GameObject& o) {
        auto& b = o.AddComponent<BoxCollider2D>();
        b.size = {2, 2};
        b.isTrigger = true;
        b.layer = "Trigger";
        o.AddComponent<TriggerRecorder>();
    });
    GameObject& w = Walker("W", {2.2f, 0}, "Untagged", GetParam().walkerLayer);
    Push(w, {-100, 0});  // two units a step: into the room in one step, and out of it in the next
    Steps(1);
    EXPECT_EQ(physics.IsTouching(*room.GetComponent<Collider2D>(), *w.GetComponent<Collider2D>()), GetParam().meets);
    Steps(1);
    EXPECT_EQ(Count("Room Enter W Untagged"), GetParam().meets ? 1 : 0);
    EXPECT_EQ(Count("Room Exit W Untagged"), GetParam().meets ? 1 : 0);
    EXPECT_EQ(Lines().size(), GetParam().meets ? 6u : 0u);  // enter, stay and exit on both sides
}

INSTANTIATE_TEST_SUITE_P(Layers, PhysicsTriggerFilter,
                         ::testing::Values(FilterRow{"Player", true}, FilterRow{"Partner", true}, FilterRow{"Default", true},
                                           FilterRow{"Character", false}, FilterRow{"Enemy", false},
                                           FilterRow{"Trigger", false}),
                         [](const auto& info) { return std::string(info.param.walkerLayer); });

TEST_F(PhysicsContacts, ATableThatPartsTwoTouchingShapesEndsTheirPairAtTheNextStep) {
    // Before the table comes every layer is "Default", and the two meet.
    GameObject& room = Area("Room", {0, 0}, {2, 2}, "Trigger");
    GameObject& w = Walker("W", {0, 0}, "Untagged", "Character");
    Steps(1);
    ASSERT_EQ(Count("Room Enter W Untagged"), 1);
    UseGameLayers(*this);
    EXPECT_EQ(Count("Room Exit W Untagged"), 0);  // nothing moved yet
    Steps(1);
    EXPECT_EQ(Lines(2), (Events{"Room Exit W Untagged", "W Exit Room Untagged"}));
    EXPECT_FALSE(physics.IsTouching(*room.GetComponent<Collider2D>(), *w.GetComponent<Collider2D>()));
}

TEST_F(PhysicsContacts, TwoBodiesThatAreNotDynamicNeverMeet) {
    // Box2D's rule, which is why waiting characters' areas need a dynamic player.
    Area("Room", {0, 0}, {4, 4});
    GameObject& c = Walker("Waiting", {0, 0}, "Untagged", "Default", RigidbodyType2D::Kinematic);
    Steps(3);
    EXPECT_TRUE(Lines().empty());
    c.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(1);
    EXPECT_EQ(Count("Room Enter Waiting Untagged"), 1);
}

}  // namespace
}  // namespace tf::test
