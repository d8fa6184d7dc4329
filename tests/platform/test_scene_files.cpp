// Scene files: every kind of value a field can hold, references in any direction, and the
// error for each kind of mistake naming the file, the object and the field.
#include <gtest/gtest.h>

#include "Platform/ComponentFields.h"
#include "Platform/SceneFile.h"
#include "Recorder.h"

namespace tf::test {
enum class Facing { Left, Right, Up };
}  // namespace tf::test

// An explicit specialisation may not be declared inside tf::test, since that namespace does not
// enclose the template, so the namespace is closed and reopened around it. It also has to come
// before the registration of Fields::facing, which is the first use. The names follow the order of
// the enumerators, and errors list them in that order.
template <>
struct tf::EnumNames<tf::test::Facing> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Right", "Up"};
};

namespace tf::test {
namespace {

using Lines = std::vector<std::string>;

/// One field of every supported kind.
struct Fields : Component {
    // The defaults of the plain values differ from what the "fields" scene is expected to give, so
    // a value the loader skipped would show up as a failed comparison.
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
    // The pointers do not own what they refer to. They start null, and the loader fills them in
    // from the paths in the scene file.
    GameObject* target = nullptr;
    Recorder* recorder = nullptr;
    GameObject* self = nullptr;
    GameObject* below = nullptr;
    std::vector<GameObject*> targets;
};

// TestWorld is a base class, so its world already exists when the constructor body runs. The type
// has to be registered before a scene that uses it is loaded. The strings are the names used in
// scene files and quoted in errors: a bad "count" is reported as "Fields.count".
struct SceneFileTest : ::testing::Test, TestWorld {
    SceneFileTest() {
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

TEST_F(SceneFileTest, ReadsObjectsAndEveryKindOfField) {
    Scene& s = world.LoadScene("fields");
    GameObject* holder = s.FindRoot("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(holder->localScale(), (Vector3{2, 3, 1}));
    EXPECT_FLOAT_EQ(holder->localRotation(), 90);
    EXPECT_TRUE(holder->activeInHierarchy());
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
    // 128 / 255 is about 0.50196, so the tolerance of 1e-6 still tells this alpha from a plain
    // 0.5.
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->shade, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(f->facing, Facing::Up);
    EXPECT_EQ(f->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->range, (std::array<float, 2>{0.5f, 1}));
    // References: forward to a later root, to a component, to itself and below itself.
    EXPECT_EQ(f->target, later->FindChild("Inner"));
    EXPECT_EQ(f->recorder, later->GetComponent<Recorder>());
    // Two null pointers compare equal, so the line above would also pass if neither side found a
    // Recorder. This check rules that out, as the one on "below" does.
    EXPECT_NE(f->recorder, nullptr);
    EXPECT_EQ(f->self, holder);
    EXPECT_EQ(f->below, holder->Find("Body/Deep"));
    EXPECT_NE(f->below, nullptr);
    // A null entry keeps its place in the list, so the positions of the entries after it do not
    // shift.
    EXPECT_EQ(f->targets, (std::vector<GameObject*>{later, nullptr, holder->FindChild("Body")}));
}

TEST_F(SceneFileTest, ReferencesMayNameObjectsOfScenesLoadedBefore) {
    // The first attempt fails because the object it refers to is in a scene that is not loaded
    // yet. Loading the same file again after "menu" must work, so the failed attempt may leave
    // nothing behind that gets in the way.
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
    // The name without folder or extension. It also becomes the name of the test case, so it must
    // be unique and hold only letters, digits and underscores.
    const char* file;
    Lines mentions;  // besides the file's own path
};
void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.file; }

class SceneFileErrorTest : public SceneFileTest, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(SceneFileErrorTest, NamesTheFileTheObjectAndTheField) {
    const std::string file = std::string(GetParam().file);
    std::string message;
    try {
        world.LoadScene(file);
        // This failure does not end the test. The message stays empty, so the searches below fail
        // as well. Exceptions of other types are not caught here and fail the test through the
        // framework.
        ADD_FAILURE() << file << " loaded";
    } catch (const SceneError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find(std::string(TWOFLOORS_TEST_SCENES_DIR) + "/" + file + ".json"), std::string::npos) << message;
    // Each piece is searched for on its own, so the order of the pieces is not checked. Where
    // order matters it is inside one piece, as in "/Menu/Button: Fields.count".
    for (const auto& m : GetParam().mentions) EXPECT_NE(message.find(m), std::string::npos) << "no \"" << m << "\" in: " << message;
    // Nothing of a broken file joins the world, and none of its hooks ran.
    EXPECT_EQ(world.FindScene(file), nullptr);
    EXPECT_EQ(world.scenes().size(), 1u);
    EXPECT_TRUE(HookLog().empty());
}

// An ambiguous path is reported at the step where it splits, not at its end: "/Menu/Panel/Label"
// fails because "/Menu" has two children named "Panel", whatever they hold. An object without a
// name appears as "?" in its path, since there is nothing else to call it.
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
        ErrorRow{"no_such_file", {"cannot open"}}),
    [](const auto& info) { return std::string(info.param.file); });

// A repeated name is an error only when a reference has to choose between the objects that share
// it. The scene itself may hold them.
TEST_F(SceneFileTest, DuplicateNamesThatNoReferencePassesAreAllowed) {
    Scene& s = world.LoadScene("duplicate_names");
    GameObject* menu = s.FindRoot("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponentInChildren<Fields>()->target, menu->Find("Panel/Label"));
    EXPECT_NE(menu->Find("Panel/Label"), nullptr);
}

TEST_F(SceneFileTest, RegisteringATypeNameTwiceThrowsNamingIt) {
    try {
        // The name is already taken by the fixture's constructor. The error is a std::logic_error,
        // unlike the SceneError that faulty files give.
        world.registry().Add<Recorder>("Fields");
        ADD_FAILURE() << "registered twice";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Fields\""), std::string::npos) << e.what();
    }
    // The first registration is kept, fields and all.
    const ComponentType* type = world.registry().Find("Fields");
    ASSERT_NE(type, nullptr);
    // "targets" is the last field the constructor registers, so finding it shows that the earlier
    // entry still has its list. An entry replaced by this bare registration would have no such
    // field.
    EXPECT_NE(type->FindField("targets"), nullptr);
}

TEST_F(SceneFileTest, PrefabErrorsNameThePrefabFile) {
    try {
        // The JSON is passed in as text. The second argument is the file name that the error
        // message has to begin its location with, followed by the object's path and the key.
        ParsePrefabText("{\"name\": \"Crate\", \"colour\": 1}", "Prefab/Crate.json");
        ADD_FAILURE() << "parsed";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Prefab/Crate.json: /Crate: colour: unknown key"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tf::test
