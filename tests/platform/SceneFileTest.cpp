// Scene files: every kind of value a field can hold, references in any direction, and the
// error for each kind of mistake naming the file, the object and the field.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/ComponentFields.h"
#include "Platform/DataJson.h"
#include "Platform/SceneFile.h"
#include "Recorder.h"
#include "support/TempFolder.h"

namespace tf::test {
// The order of the enumerators has to match the list of names below: Up is third in both.
enum class Facing { Left, Right, Up };
}  // namespace tf::test

// Specialised between the two blocks of tf::test because the template belongs to tf, and ahead of
// the fixture that registers a Facing field, since a specialisation must be declared before its
// first use.
template <>
struct tf::EnumNames<tf::test::Facing> {
    // The bad_enum row expects these names, in this order, in the message about an unknown value.
    static constexpr std::array<std::string_view, 3> names{"Left", "Right", "Up"};
};

namespace tf::test {
namespace {

using Lines = std::vector<std::string>;

/// One field of every supported kind.
struct Fields : Component {
    // The plain defaults differ from what the "fields" scene is expected to give (false and true,
    // 0 and 3, Left and Up), so a field that was skipped while reading shows up as a failure.
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    Vector2 offset;
    Vector3 point;
    Color tint;
    Color shade;
    Facing facing = Facing::Left;
    std::vector<int> steps;
    std::array<float, 2> range{};
    GameObject* target = nullptr;
    Recorder* recorder = nullptr;
    GameObject* self = nullptr;
    GameObject* below = nullptr;
    std::vector<GameObject*> targets;
};

// Gives each test a fresh world that knows the Fields type. Manager is left out on purpose of this
// fixture's registrations: tests built on it can register that type themselves, with or without
// the single-instance mark.
struct SceneFileTest : ::testing::Test, TestWorld {
    SceneFileTest() {
        // The string is the key used in a scene file and in error messages such as "Fields.count";
        // the member pointer supplies the type that the value is checked against.
        world.registry()
            .Add<Fields>("Fields")
            .Field("flag", &Fields::flag)
            .Field("count", &Fields::count)
            .Field("speed", &Fields::speed)
            .Field("text", &Fields::text)
            .Field("offset", &Fields::offset)
            .Field("point", &Fields::point)
            .Field("tint", &Fields::tint)
            .Field("shade", &Fields::shade)
            .Field("facing", &Fields::facing)
            .Field("steps", &Fields::steps)
            .Field("range", &Fields::range)
            .Field("target", &Fields::target)
            .Field("recorder", &Fields::recorder)
            .Field("self", &Fields::self)
            .Field("below", &Fields::below)
            .Field("targets", &Fields::targets);
    }
};

// Loads one scene that sets every registered field, then compares the object's own properties, the
// plain values and finally the references, which are checked against objects looked up
// independently by name.
TEST_F(SceneFileTest, ReadsObjectsAndEveryKindOfField) {
    Scene& s = world.LoadScene("fields");
    GameObject* holder = s.FindRoot("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(holder->localScale(), (Vector3{2, 3, 1}));
    EXPECT_FLOAT_EQ(holder->localRotation(), 90);
    EXPECT_TRUE(holder->activeInHierarchy());
    // Later is inactive, yet it is found as a root and the references to it below still resolve.
    GameObject* later = s.FindRoot("Later");
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->activeSelf());

    const Fields* f = holder->GetComponent<Fields>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, 3);
    EXPECT_FLOAT_EQ(f->speed, 1.5f);
    EXPECT_EQ(f->text, "hello");
    EXPECT_EQ(f->offset, (Vector2{1, 2}));
    EXPECT_EQ(f->point, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(f->tint.r, 1);
    EXPECT_FLOAT_EQ(f->tint.g, 0);
    // 128 / 255 is about 0.50196, so the tight tolerance tells it apart from a plain 0.5.
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->shade, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(f->facing, Facing::Up);
    EXPECT_EQ(f->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->range, (std::array<float, 2>{0.5f, 1}));
    // References: forward to a later root, to a component, to itself and below itself.
    EXPECT_EQ(f->target, later->FindChild("Inner"));
    // Equality alone would also hold if both sides were null, so the next line rules that out. The
    // same pairing is used for below.
    EXPECT_EQ(f->recorder, later->GetComponent<Recorder>());
    EXPECT_NE(f->recorder, nullptr);
    EXPECT_EQ(f->self, holder);
    EXPECT_EQ(f->below, holder->Find("Body/Deep"));
    EXPECT_NE(f->below, nullptr);
    // The null in the middle keeps its place in the list, so the items after it are not shifted.
    EXPECT_EQ(f->targets, (std::vector<GameObject*>{later, nullptr, holder->FindChild("Body")}));
}

// The first load fails because nothing loaded so far holds the path. It leaves no scene behind, so
// the same name can be loaded again once "menu" is there, and the reference then resolves across
// scenes.
TEST_F(SceneFileTest, ReferencesMayNameObjectsOfScenesLoadedBefore) {
    EXPECT_THROW(world.LoadScene("refers_to_menu"), SceneError);
    world.LoadScene("menu");
    Scene& s = world.LoadScene("refers_to_menu");
    const Fields* f = s.FindRoot("Remote")->GetComponent<Fields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->target, world.FindByPath("/Canvas/Panel/Button"));
    EXPECT_NE(f->target, nullptr);
}

// --- errors ---

struct ErrorRow {
    // The scene name without folder or extension. It also becomes the name of the test, so it may
    // hold just letters, digits and underscores, and has to be unique among the rows.
    const char* file;
    // Each entry has to occur somewhere in the message; their order is not checked.
    Lines mentions;  // besides the file's own path
};
// Found by GoogleTest through the argument's namespace; without it a failing row would be printed
// as raw bytes.
void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.file; }

class SceneFileErrorTest : public SceneFileTest, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(SceneFileErrorTest, NamesTheFileTheObjectAndTheField) {
    const std::string file = std::string(GetParam().file);
    std::string message;
    try {
        world.LoadScene(file);
        // Records the failure without leaving the test, so message stays empty and the checks
        // below fail as well.
        ADD_FAILURE() << file << " loaded";
    } catch (const SceneError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find(std::string(TWOFLOORS_TEST_SCENES_DIR) + "/" + file + ".json"), std::string::npos) << message;
    for (const auto& m : GetParam().mentions) EXPECT_NE(message.find(m), std::string::npos) << "no \"" << m << "\" in: " << message;
    // Nothing of a broken file joins the world, and none of its hooks ran.
    EXPECT_EQ(world.FindScene(file), nullptr);
    // The one scene left is the one the fixture starts with.
    EXPECT_EQ(world.scenes().size(), 1u);
    EXPECT_TRUE(HookLog().empty());
}

// The numeric rows fail at different stages. 1e400 is beyond even a double, while the
// bad_float_range value is refused against the limits of a float. 4294967305 is 2^32 + 9 and would
// quietly become 9 if cut to 32 bits; -2147483649 is one below the smallest int. The ambiguous
// rows show that a path through two objects of the same name is an error and does not fall back to
// the first.
INSTANTIATE_TEST_SUITE_P(
    Errors, SceneFileErrorTest,
    ::testing::Values(
        ErrorRow{"bad_json", {"line 4", "not valid JSON"}},
        ErrorRow{"bad_json_newline_in_string", {"line 3", "not valid JSON"}},
        ErrorRow{"bad_unknown_type", {"/Menu/Button", "unknown component type \"NoSuchType\""}},
        ErrorRow{"bad_unknown_field", {"/Menu/Button: Fields.colour", "unknown field"}},
        ErrorRow{"bad_string_for_int", {"/Menu/Button: Fields.count", "expected an integer, found string"}},
        ErrorRow{"bad_float_for_int", {"/Menu/Button: Fields.count", "expected an integer, found number"}},
        ErrorRow{"bad_string_for_bool", {"/Menu/Button: Fields.flag", "expected true or false, found string"}},
        ErrorRow{"bad_number_for_string", {"/Menu/Button: Fields.text", "expected a string, found number"}},
        ErrorRow{"bad_list_item", {"/Menu/Button: Fields.steps", "expected an integer, found string"}},
        ErrorRow{"bad_colour", {"/Menu/Button: Fields.tint", "expected a colour"}},
        ErrorRow{"bad_enum", {"/Menu/Button: Fields.facing", "unknown value \"Down\"", "Left, Right, Up"}},
        ErrorRow{"bad_enum_kind", {"/Menu/Button: Fields.facing", "expected an enumeration name"}},
        ErrorRow{"bad_reference", {"/Menu/Button: Fields.target", "no object at \"/Menu/Nowhere\""}},
        ErrorRow{"bad_relative_reference", {"/Menu/Button: Fields.target", "no object at \"./Nowhere\""}},
        ErrorRow{"bad_ambiguous_reference",
                 {"/Menu/Button: Fields.target", "\"/Menu/Panel/Label\" is ambiguous", "/Menu holds two objects named \"Panel\""}},
        ErrorRow{"bad_ambiguous_relative_reference",
                 {"/Menu/Button: Fields.below", "\"./Slot\" is ambiguous", "/Menu/Button holds two objects named \"Slot\""}},
        ErrorRow{"bad_ambiguous_root", {"/Menu/Button: Fields.targets", "\"/Menu\" is ambiguous", "the scene holds two"}},
        ErrorRow{"bad_component_reference", {"/Menu/Button: Fields.recorder", "\"/Menu/Button\" has no such component"}},
        ErrorRow{"bad_object_key", {"/Menu/Button: postion", "unknown key"}},
        ErrorRow{"bad_vector", {"/Menu/Button: scale", "expected [x, y]"}},
        ErrorRow{"bad_missing_name", {"/Menu/?", "\"name\""}},
        ErrorRow{"bad_top_level", {"object", "unknown key"}},
        // Numbers are checked against the type they land in; JSON keys are never written twice.
        ErrorRow{"bad_number_overflow", {"/Menu/Button: Fields.speed", "the number 1e400 is too large", "(line 4)"}},
        ErrorRow{"bad_float_range", {"/Menu/Button: Fields.speed", "out of range: expected a number from -3.4e38 to 3.4e38"}},
        ErrorRow{"bad_int_range",
                 {"/Menu/Button: Fields.count", "4294967305 is out of range", "from -2147483648 to 2147483647"}},
        ErrorRow{"bad_int_range_negative", {"/Menu/Button: Fields.count", "-2147483649 is out of range"}},
        ErrorRow{"bad_duplicate_key", {"/Menu/Button: Fields.count", "the key \"count\" is written twice in one object"}},
        ErrorRow{"bad_duplicate_object_key", {"/Menu/Button: active", "the key \"active\" is written twice"}},
        ErrorRow{"no_such_file", {"the scene file cannot be opened: No such file"}}),
    [](const auto& info) { return std::string(info.param.file); });

// The counterpart of the ambiguous rows: a repeated name alone is no error, it becomes one when a
// reference has to choose between the objects that share it.
TEST_F(SceneFileTest, DuplicateNamesThatNoReferencePassesAreAllowed) {
    Scene& s = world.LoadScene("duplicate_names");
    GameObject* menu = s.FindRoot("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponentInChildren<Fields>()->target, menu->Find("Panel/Label"));
    EXPECT_NE(menu->Find("Panel/Label"), nullptr);
}

TEST_F(SceneFileTest, RegisteringATypeNameTwiceThrowsNamingIt) {
    try {
        // A different type is added under the taken name, so if it replaced the first
        // registration, the field looked up below would be gone.
        world.registry().Add<Recorder>("Fields");
        ADD_FAILURE() << "registered twice";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Fields\""), std::string::npos) << e.what();
    }
    // The first registration is kept, fields and all.
    const ComponentType* type = world.registry().Find("Fields");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("targets"), nullptr);
}

// --- single instances ---

struct Manager : Component {};
// Registered under its own name and without the mark, it is still counted as a Manager, but is not
// single-instance as a SpecialManager.
struct SpecialManager : Manager {};

// Adds Manager, marked single-instance, to the types the base fixture registers. Registering
// "Manager" again in a test of this fixture would throw.
struct SingleInstanceTest : SceneFileTest {
    SingleInstanceTest() { world.registry().Add<Manager>("Manager").SingleInstance(); }
    // Returns the error text, or a marker that is not empty, so a load that unexpectedly succeeds
    // is readable in the failure output. Exceptions other than SceneError pass through and fail
    // the test.
    std::string LoadError(const char* scene) {
        try {
            world.LoadScene(scene);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    // Builds the path as it appears in messages. It is also used for "Main", the fixture's own
    // scene, whose objects these tests create in code.
    static std::string File(const char* scene) { return std::string(TWOFLOORS_TEST_SCENES_DIR) + "/" + scene + ".json"; }
};

TEST_F(SingleInstanceTest, ASecondOneInAnotherSceneIsAnErrorNamingBothPlaces) {
    world.LoadScene("single_manager");
    const std::string message = LoadError("single_manager_again");
    EXPECT_NE(message.find(File("single_manager_again") + ": /Extra: Manager: a second Manager"), std::string::npos) << message;
    EXPECT_NE(message.find(File("single_manager") + ": /Managers/Game"), std::string::npos) << message;
    EXPECT_EQ(world.FindScene("single_manager_again"), nullptr) << "the scene is not loaded";
}

// Both places lie in the same file: the object at /A counts as the first, and the error is
// reported at /B/C.
TEST_F(SingleInstanceTest, TwoInOneSceneNameBothObjects) {
    const std::string message = LoadError("single_manager_twice");
    EXPECT_NE(message.find(File("single_manager_twice") + ": /B/C: Manager: a second Manager (the first is at " +
                           File("single_manager_twice") + ": /A)"),
              std::string::npos)
        << message;
}

TEST_F(SingleInstanceTest, OneReplacingAnUnloadedOneIsFine) {
    world.LoadScene("single_manager");
    world.UnloadSceneAsync("single_manager");
    // Runs a frame so that the requested unload is carried out; until then the old manager would
    // still count.
    Frames(1);
    EXPECT_EQ(LoadError("single_manager_again"), "(loaded)");
}

// Adding the component in code is not checked, but the result counts for later loads. Once the
// first scene is unloaded, the SpecialManager is the one left, so the next scene file with a
// Manager is refused because of it.
TEST_F(SingleInstanceTest, ADerivedTypeCountsAsTheSameManager) {
    world.registry().Add<SpecialManager>("SpecialManager");
    world.LoadScene("single_manager");
    scene.CreateRoot("Special").AddComponent<SpecialManager>();  // beside it, not from a file: allowed
    world.UnloadSceneAsync("single_manager");
    Frames(1);
    EXPECT_NE(LoadError("single_manager_again").find("the first is at " + File("Main") + ": /Special"), std::string::npos);
}

// The result keeps the order of the names asked for. Loading the scene removes Manager from it,
// while Fields stays because no object holds one. NoSuchType, which is not registered at all, is
// reported as missing and does not throw.
TEST_F(SingleInstanceTest, MissingNamesTheTypesNoLoadedSceneHolds) {
    EXPECT_EQ(world.registry().Missing(world, {"Manager", "Fields"}), (Lines{"Manager", "Fields"}));
    world.LoadScene("single_manager_again");
    EXPECT_EQ(world.registry().Missing(world, {"Manager", "Fields", "NoSuchType"}), (Lines{"Fields", "NoSuchType"}));
}

// --- the world's managers (World::Single) ---

// Writes what World::Single gives in its hooks to `seen` (outlives it).
struct WatchingManager : Manager {
    std::vector<Manager*>* seen = nullptr;
    void Awake() override { Note(); }
    void OnDestroy() override { Note(); }
    void Note() {
        // Asks for the registered type Manager, not for WatchingManager. The check covers an
        // instance whose seen has not been set.
        if (seen) seen->push_back(world().Single<Manager>());
    }
};

TEST_F(SingleInstanceTest, TheManagerCountsFromItsAwakeToItsDestroyActiveOrNot) {
    // The frame run below destroys the manager while this vector still exists, so no hook writes
    // to it after the test has returned.
    std::vector<Manager*> seen;
    GameObject& holder = scene.CreateRoot("Holder");
    // Deactivated before the component is added, which holds Awake back until seen has been set.
    holder.SetActive(false);
    auto& m = holder.AddComponent<WatchingManager>();
    m.seen = &seen;
    EXPECT_EQ(world.Single<Manager>(), nullptr) << "not awake before its object is first active";
    holder.SetActive(true);
    holder.SetActive(false);
    EXPECT_EQ(world.Single<Manager>(), &m) << "deactivated, it is still the manager";
    // Destroying is deferred: the object stays alive and findable until the frame below ends.
    world.Destroy(holder);
    EXPECT_EQ(world.Single<Manager>(), &m) << "until the destroy at the end of the frame";
    Frames(1);
    EXPECT_EQ(world.Single<Manager>(), nullptr);
    // One entry comes from Awake and one from OnDestroy. The manager is therefore entered before
    // its own Awake runs and removed after its own OnDestroy.
    EXPECT_EQ(seen, (std::vector<Manager*>{&m, &m})) << "its own Awake and OnDestroy find it";
}

TEST_F(SingleInstanceTest, ADestroyHookAfterTheManagersNoLongerFindsIt) {
    struct Probe : Component {
        // Has to be set before the object is destroyed, since the hook writes through it without a
        // check.
        Manager** out = nullptr;
        void OnDestroy() override { *out = world().Single<Manager>(); }
    };
    Manager* seen = nullptr;
    GameObject& holder = scene.CreateRoot("Holder");
    auto& m = holder.AddComponent<Manager>();
    holder.CreateChild("Child").AddComponent<Probe>().out = &seen;
    // Starts out as the manager, so the null expected at the end proves that the hook ran and
    // wrote it; starting from null, the test would pass even if the hook had not run.
    seen = &m;
    world.Destroy(holder);
    Frames(1);
    EXPECT_EQ(seen, nullptr) << "the child's hook runs after its parent's manager is gone";
}

TEST_F(SingleInstanceTest, AnUnloadedScenesManagerIsGone) {
    world.LoadScene("single_manager");
    Manager* loaded = world.Single<Manager>();
    ASSERT_NE(loaded, nullptr);
    // Shows that the manager found is the component read from the scene file. The pointer must not
    // be followed after the unload below.
    EXPECT_EQ(&loaded->gameObject(), world.FindByPath("/Managers/Game"));
    world.UnloadSceneAsync("single_manager");
    Frames(1);
    EXPECT_EQ(world.Single<Manager>(), nullptr);
}

TEST_F(SingleInstanceTest, ASecondOneWaitsUntilTheFirstIsDestroyed) {
    world.registry().Add<SpecialManager>("SpecialManager");
    GameObject& first = scene.CreateRoot("First");
    auto& a = first.AddComponent<Manager>();
    // Adding a second one in code is accepted; it stays behind the first, which remains the answer
    // until it is destroyed.
    auto& b = scene.CreateRoot("Second").AddComponent<SpecialManager>();
    EXPECT_EQ(world.Single<Manager>(), &a);
    world.Destroy(first);
    Frames(1);
    EXPECT_EQ(world.Single<Manager>(), &b) << "a derived one is found as the registered type";
    // Single goes by the registration of the exact type asked for, so a mark on the base does not
    // carry over to the derived type.
    EXPECT_EQ(world.Single<SpecialManager>(), nullptr) << "its own type is not single-instance";
}

// Uses the base fixture because Manager is not registered there yet, so it can be added here
// without the single-instance mark.
TEST_F(SceneFileTest, ATypeNotMarkedSingleInstanceIsNeverTheManager) {
    world.registry().Add<Manager>("Manager");
    scene.CreateRoot("M").AddComponent<Manager>();
    EXPECT_EQ(world.Single<Manager>(), nullptr);
}

// The text is passed in directly and the path serves to name the source in the error. The object
// path starts at the prefab's own root, /Crate.
TEST_F(SceneFileTest, PrefabErrorsNameThePrefabFile) {
    try {
        ParsePrefabText("{\"name\": \"Crate\", \"colour\": 1}", "Prefab/Crate.json");
        ADD_FAILURE() << "parsed";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Prefab/Crate.json: /Crate: colour: unknown key"), std::string::npos) << e.what();
    }
}

// --- what a scene file may be ---

std::string SceneErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const tf::SceneError& e) {
        return e.what();
    }
    // Reached when read returned normally. The empty result lets the caller go on to its own
    // checks, which then fail too.
    ADD_FAILURE() << "read without an error";
    return {};
}

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
    // NestedObjects(2) gives {"objects": [{"name": "n0", "children": [{"name": "n1", "children":
    // []}]}]}: the second loop closes one list and one object per level, and the last "]}" closes
    // the scene.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneFileTest, NestingIsLimitedForChildrenAndForFieldValues) {
    // Each object costs two levels (itself and its children list) below the scene's two.
    const int allowed = (kMaxJsonDepth - 2) / 2;
    // With the 64 levels named in the messages below, allowed is (64 - 2) / 2 = 31, and the text
    // uses 2 + 2 * 31 = 64 levels, exactly the limit.
    const SceneDef deep = ParseSceneText(NestedObjects(allowed), "deep.json");
    const ObjectDef* o = &deep.objects.at(0);
    // Starts at 1 because o already points at n0, so it ends on n30 when allowed is 31. at()
    // throws if a level is missing, where an index would read past the end.
    for (int i = 1; i < allowed; ++i) o = &o->children.at(0);
    EXPECT_EQ(o->name, "n" + std::to_string(allowed - 1));

    // Deep enough that a reader recursing without a limit could exhaust the stack, so the depth
    // has to be refused on the way down.
    const std::string children = SceneErrorOf([] { ParseSceneText(NestedObjects(100000), "deep.json"); });
    // The message spells out the path to the place where reading stopped, so it is cut short for
    // the failure output.
    EXPECT_NE(children.find("deep.json: /n0/n1/n2/"), std::string::npos) << children.substr(0, 200);
    EXPECT_NE(children.find("nested deeper than 64 levels"), std::string::npos) << children.substr(0, 200);

    const std::string lists = std::string(100000, '[') + std::string(100000, ']');
    const std::string field = SceneErrorOf([&] {
        ParseSceneText(R"({"objects": [{"name": "Box", "components": [{"type": "Fields", "fields": {"steps": )" + lists +
                           "}}]}]}",
                       "lists.json");
    });
    // List items are named by index, one pair of brackets for each level of nesting.
    EXPECT_NE(field.find("lists.json: /Box: Fields.steps[0][0]"), std::string::npos) << field.substr(0, 200);
    EXPECT_NE(field.find("nested deeper than 64 levels"), std::string::npos) << field.substr(0, 200);
}

TEST_F(SceneFileTest, OnlyARegularFileWithinTheLimitIsReadAsAScene) {
    TempFolder temp;
    std::filesystem::create_directory(temp / "folder.json");
    // Opening a FIFO for plain reading blocks until something opens it for writing, so a reader
    // that did not check the kind of file first would hang this test.
    ASSERT_EQ(::mkfifo((temp / "pipe.json").c_str(), 0600), 0);
    temp.Write("big.json", "");
    // Sets the size without writing any content: 17 << 20 is 17 * 1048576 = 17825792 bytes, one
    // megabyte above the limit.
    ASSERT_EQ(::truncate((temp / "big.json").c_str(), 17 << 20), 0);
    const std::pair<std::string, std::string> cases[] = {
        {temp / "folder.json", "the scene file is a folder, not a file"},
        {temp / "pipe.json", "the scene file is a FIFO (named pipe), not a regular file"},  // and never waits on it
        {"/dev/zero", "the scene file is a device, not a regular file"},
        {temp / "big.json", "the scene file is 17 MB, more than a scene file may hold (16 MB)"},
    };
    // Compares the whole message, so nothing may be added before the path or after the reason.
    for (const auto& [path, reason] : cases) EXPECT_EQ(SceneErrorOf([&] { ReadSceneFile(path); }), path + ": " + reason);
}

}  // namespace
}  // namespace tf::test
