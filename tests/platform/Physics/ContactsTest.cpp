// Trigger contacts: the order of leave, enter and stay across and within steps, leave at once
// when a shape goes away (deactivated, disabled, destroyed, unloaded), one pair per pair of
// shapes, and every kind of contact the game's areas and walkers need.
#include <algorithm>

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
