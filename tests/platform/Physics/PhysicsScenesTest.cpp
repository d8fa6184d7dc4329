// Physics components in scene files: good values load (a concave outline, a layer table, layers
// named in another loaded scene), bad ones stop the load naming the file, the object and the
// field.
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Scene files written to a folder of their own for each test.
struct PhysicsScenes : ::testing::Test {
    // The folder name joins the process id and the test name, so test processes running side by
    // side don't share files. For a parameterized test the name holds a slash, as in
    // "TheLoadStopsNamingFileObjectAndField/BoxZeroWide", which makes a nested path.
    fs::path dir = fs::temp_directory_path() / ("twofloors-physics-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared before the world so that it is destroyed after it, since members go in reverse
    // order.
    PhysicsSystem2D physics;
    std::unique_ptr<World> world;

    // The steps build on each other: the folder exists before the world is pointed at it, and the
    // component types and the physics system are in place before a test loads its first scene. No
    // test here runs a frame, so everything they check has to happen during the load itself.
    PhysicsScenes() {
        fs::create_directories(dir);
        WorldConfig c;
        c.scenesDir = dir.string();
        world = std::make_unique<World>(c);
        RegisterPlatformComponents(world->registry());
        physics.Install(*world);
    }
    ~PhysicsScenes() override {
        // Ends the world and its objects while the physics system is still alive, and before the
        // scene files are deleted.
        world.reset();
        fs::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed when this statement ends and a
    // load right after it reads the whole text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    /// A scene of one object "/Thing" with the given components (JSON list items).
    void WriteThing(const std::string& name, const std::string& components, const std::string& extraObjects = "") {
        // `extraObjects` is pasted straight in front of Thing, so text that isn't empty must end
        // with its own comma, as kLayers does.
        Write(name, R"({"objects": [)" + extraObjects + R"({"name": "Thing", "components": [)" + components + "]}]}");
    }
    // Turns a load into a string to compare: the message of the SceneError, or "" when the scene
    // loaded. Another kind of exception isn't caught and fails the test.
    std::string LoadError(const std::string& name) {
        try {
            world->LoadScene(name);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
};

// The table is built so that two layers make bad triggers. Scenery ignores Default, Player and
// Partner, and Lonely ignores Scenery, which leaves it only Trigger, Wall and itself, all marked
// as not dynamic. Lonely ignores every layer, itself included, so it meets nothing. Default isn't
// listed but still comes first among the known layers.
const std::string kLayers = R"({"name": "Physics", "components": [{"type": "Physics2DSettings", "fields": {"layers": [
    {"name": "Player"}, {"name": "Partner", "ignore": ["Player"]},
    {"name": "Trigger", "ignore": ["Trigger"], "dynamic": false},
    {"name": "Wall", "dynamic": false, "ignore": ["Trigger"]},
    {"name": "Scenery", "dynamic": false, "ignore": ["Default", "Player", "Partner"]},
    {"name": "Lonely", "ignore": ["Default", "Player", "Partner", "Trigger", "Wall", "Scenery", "Lonely"]}]}}]},)";

// One component list that must not load. `components` is pasted into a JSON list, so it may hold
// several items parted by commas, as the kinematic trigger row does to give its shape a body.
struct BadRow {
    const char* name;
    const char* components;
    const char* field;    ///< "Type.field" the message names
    const char* problem;  ///< part of the message
};

struct PhysicsBadScenes : PhysicsScenes, ::testing::WithParamInterface<BadRow> {};

TEST_P(PhysicsBadScenes, TheLoadStopsNamingFileObjectAndField) {
    // Every row gets kLayers, even those that bring a Physics2DSettings of their own; for these
    // the message must still blame /Thing and not /Physics.
    WriteThing("Bad", GetParam().components, kLayers);
    const std::string error = LoadError("Bad");
    EXPECT_NE(error.find((dir / "Bad.json").string()), std::string::npos) << error;
    // Path and field are searched as one string, for example "/Thing: BoxCollider2D.size", so a
    // message that names them apart from each other fails.
    EXPECT_NE(error.find(std::string("/Thing: ") + GetParam().field), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    // A refused scene must not stay behind half loaded.
    EXPECT_EQ(world->FindScene("Bad"), nullptr);
}

// Each bad value breaks one rule. In PolygonCrossing the sides (0,0)-(2,2) and (2,0)-(0,2) meet at
// (1,1); in PolygonRepeatedCorner the points are counted from 0, so the two corners at (2,2) are
// points 2 and 3. The Scenery rows are refused because Box2D reports a contact only if at least
// one of the two bodies is dynamic. The row names become test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, PhysicsBadScenes,
    ::testing::Values(
        BadRow{"BoxZeroWide", R"({"type": "BoxCollider2D", "fields": {"size": [0, 1]}})", "BoxCollider2D.size", "greater than 0"},
        BadRow{"BoxNegative", R"({"type": "BoxCollider2D", "fields": {"size": [2, -1]}})", "BoxCollider2D.size", "greater than 0"},
        BadRow{"CircleZero", R"({"type": "CircleCollider2D", "fields": {"radius": 0}})", "CircleCollider2D.radius", "greater than 0"},
        BadRow{"CircleNegative", R"({"type": "CircleCollider2D", "fields": {"radius": -0.5}})", "CircleCollider2D.radius",
               "greater than 0"},
        BadRow{"PolygonTwoPoints", R"({"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0]]}})",
               "PolygonCollider2D.points", "at least 3 points, found 2"},
        BadRow{"PolygonCrossing", R"({"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [2, 2], [2, 0], [0, 2]]}})",
               "PolygonCollider2D.points", "crosses"},
        BadRow{"PolygonFlat", R"({"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [2, 0]]}})",
               "PolygonCollider2D.points", "no area"},
        BadRow{"PolygonRepeatedCorner",
               R"({"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [2, 0], [2, 2], [2, 2], [0, 2]]}})",
               "PolygonCollider2D.points", "point 2 and point 3 are at the same place"},
        BadRow{"EdgeOnePoint", R"({"type": "EdgeCollider2D", "fields": {"points": [[0, 0]]}})", "EdgeCollider2D.points",
               "at least 2 points, found 1"},
        BadRow{"EdgeLoopOfTwo", R"({"type": "EdgeCollider2D", "fields": {"points": [[0, 0], [1, 0]], "loop": true}})",
               "EdgeCollider2D.points", "a loop needs at least 3 points"},
        BadRow{"UnknownLayer", R"({"type": "BoxCollider2D", "fields": {"layer": "Ghost"}})", "BoxCollider2D.layer",
               "unknown layer \"Ghost\" (one of: Default, Player, Partner, Trigger, Wall, Scenery, Lonely)"},
        BadRow{"StaticTriggerMeetingNoMovers",
               R"({"type": "BoxCollider2D", "fields": {"isTrigger": true, "layer": "Scenery"}})", "BoxCollider2D.isTrigger",
               "meets only layers without dynamic bodies"},
        BadRow{"KinematicTriggerMeetingNoMovers",
               R"({"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
                  {"type": "CircleCollider2D", "fields": {"isTrigger": true, "layer": "Scenery"}})",
               "CircleCollider2D.isTrigger", "Kinematic body"},
        BadRow{"TriggerMeetingNothing", R"({"type": "BoxCollider2D", "fields": {"isTrigger": true, "layer": "Lonely"}})",
               "BoxCollider2D.isTrigger", "meets no layer"},
        BadRow{"MassZero", R"({"type": "Rigidbody2D", "fields": {"mass": 0}})", "Rigidbody2D.mass", "greater than 0"},
        BadRow{"DampingNegative", R"({"type": "Rigidbody2D", "fields": {"linearDamping": -1}})", "Rigidbody2D.linearDamping",
               "negative"},
        BadRow{"BodyTypeUnknown", R"({"type": "Rigidbody2D", "fields": {"bodyType": "Floating"}})", "Rigidbody2D.bodyType",
               "unknown value \"Floating\""},
        BadRow{"LayerIgnoresUnknown",
               R"({"type": "Physics2DSettings", "fields": {"layers": [{"name": "A", "ignore": ["B"]}]}})",
               "Physics2DSettings.layers", "ignores unknown layer \"B\""},
        BadRow{"LayerTwice", R"({"type": "Physics2DSettings", "fields": {"layers": [{"name": "A"}, {"name": "A"}]}})",
               "Physics2DSettings.layers", "listed twice"},
        BadRow{"LayerUnknownKey", R"({"type": "Physics2DSettings", "fields": {"layers": [{"name": "A", "mask": 3}]}})",
               "Physics2DSettings.layers", "unknown key \"mask\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScenes, AFloorUsesTheLayersOfThePersistentScene) {
    Write("Persistent", std::string(R"({"objects": [)") + kLayers + R"({"name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody2D", "fields": {"bullet": true, "mass": 2, "linearDamping": 0.5}},
        {"type": "CircleCollider2D", "fields": {"radius": 0.3, "layer": "Player"}}]}]})");
    WriteThing("Floor", R"({"type": "PolygonCollider2D", "fields": {"isTrigger": true, "layer": "Trigger",
        "points": [[-3, -1], [3, -1], [3, 3], [2, 3], [2, 0], [-2, 0], [-2, 3], [-3, 3]]}},
        {"type": "EdgeCollider2D", "fields": {"points": [[0, 0], [1, 0], [1, 1]], "loop": true, "layer": "Wall"}})");
    // The order matters: Floor names the layers Trigger and Wall, which are known only once the
    // scene with the table is loaded.
    ASSERT_EQ(LoadError("Persistent"), "");
    ASSERT_EQ(LoadError("Floor"), "");
    GameObject* thing = world->FindByPath("/Thing");
    ASSERT_NE(thing, nullptr);
    // The outline is a concave U, which can't be a single convex fixture.
    EXPECT_GT(physics.fixtureCount(*thing->GetComponent<PolygonCollider2D>()), 1);
    // Three points make two segments, and the loop adds a third from (1,1) back to (0,0).
    EXPECT_EQ(physics.fixtureCount(*thing->GetComponent<EdgeCollider2D>()), 3);
    ASSERT_NE(physics.layers(), nullptr);
    // Default takes index 0, so the listed layers start at 1: Player 1, Partner 2, Trigger 3.
    EXPECT_EQ(physics.layers()->IndexOf("Trigger"), 3);
}

// The same world first refuses a scene and then loads another, so a failed load must not spoil
// later ones. The second scene also shows that a static trigger on Default is accepted without a
// table.
TEST_F(PhysicsScenes, WithoutATableOnlyTheDefaultLayerExists) {
    WriteThing("Floor", R"({"type": "BoxCollider2D", "fields": {"layer": "Player"}})");
    EXPECT_NE(LoadError("Floor").find("unknown layer \"Player\" (one of: Default)"), std::string::npos);
    WriteThing("Floor2", R"({"type": "BoxCollider2D", "fields": {"layer": "Default", "isTrigger": true}})");
    EXPECT_EQ(LoadError("Floor2"), "");
}

}  // namespace
}  // namespace tf::test
