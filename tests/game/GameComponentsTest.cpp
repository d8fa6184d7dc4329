// The registration of the game's components: every behaviour the game's code defines and every
// component and field its scenes and prefabs name can be made by name, and a scene that sets a
// game component's field wrongly is refused with a message naming file, object and field.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTestSupport.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The scene files and prefabs the game loads.
std::vector<fs::path> GameDataFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(TWOFLOORS_REAL_SCENES_DIR))
        if (e.path().extension() == ".json") files.push_back(e.path());
    for (const auto& e : fs::directory_iterator(fs::path(TWOFLOORS_REAL_RESOURCES_DIR) / "Prefab"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    return files;
}

/// Calls `visit(type, fields, where)` for each component of each object below `objects`.
void EachComponent(const nlohmann::json& objects, const std::string& where,
                   const std::function<void(const std::string&, const nlohmann::json&, const std::string&)>& visit) {
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
        const std::string path = where + "/" + o.value("name", std::string("?"));
        if (const auto c = o.find("components"); c != o.end())
            for (const auto& component : *c)
                visit(component.value("type", std::string()), component.value("fields", nlohmann::json::object()), path);
        if (const auto children = o.find("children"); children != o.end()) EachComponent(*children, path, visit);
    }
}

class GameComponentsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
    }
    const tf::ComponentRegistry& registry() { return world().registry(); }
};

TEST_F(GameComponentsTest, EveryComponentAndFieldTheScenesAndPrefabsNameIsRegistered) {
    const std::vector<fs::path> files = GameDataFiles();
    ASSERT_GE(files.size(), 5u) << "the four scenes and the rank slot at least";
    int components = 0;
    for (const fs::path& file : files) {
        const nlohmann::json data = nlohmann::json::parse(ReadText(file));
        const nlohmann::json& objects = data.contains("objects") ? data["objects"] : nlohmann::json::array({data});
        EachComponent(objects, file.filename().string() + ": ", [&](const std::string& type, const nlohmann::json& fields, const std::string& where) {
            ++components;
            const tf::ComponentType* t = registry().Find(type);
            ASSERT_NE(t, nullptr) << where << ": " << type;
            for (const auto& [field, value] : fields.items())
                EXPECT_NE(t->FindField(field), nullptr) << where << ": " << type << "." << field;
        });
    }
    EXPECT_GT(components, 100) << "the scenes were walked";
}

TEST_F(GameComponentsTest, EveryBehaviourTheGameDefinesIsRegisteredUnderItsOwnName) {
    // A behaviour is a class deriving from the engine's component or from one of the game's
    // bases; one that is not registered could be written into no scene.
    const std::regex behaviour(R"(class\s+(\w+)\s*:\s*public\s+(tf::Component|InitializationBaseClass|SpriteButton)\b)");
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(fs::path(TWOFLOORS_ASSETS_DIR) / "Scripts")) {
        if (e.path().extension() != ".h") continue;
        const std::string text = ReadText(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), behaviour), end; m != end; ++m) found.insert((*m)[1]);
    }
    // The bases themselves are never placed in a scene.
    found.erase("InitializationBaseClass");
    found.erase("SpriteButton");
    ASSERT_GE(found.size(), 40u) << "the behaviours were found";
    for (const std::string& name : found) EXPECT_NE(registry().Find(name), nullptr) << name;
}

struct BadFieldCase {
    const char* name;
    const char* component;  ///< the component's JSON in the scene
    const char* field;      ///< "Type.field" named in the message (an unknown type: its name)
};
void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.name; }

class BadFieldTest : public GameComponentsTest, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadFieldTest, RefusesTheSceneNamingFileObjectAndField) {
    const BadFieldCase& c = GetParam();
    TempFolder scenes;
    scenes.Write("Bad.json", std::string(R"({ "objects": [ { "name": "Outer", "children": [ { "name": "Lamp", "components": [ )") + c.component +
                                 " ] } ] } ] }");
    tf::WorldConfig config = FixtureConfig(data.path());
    config.scenesDir = scenes.path().string();
    MakeWorld(config);
    try {
        world().LoadScene("Bad");
        ADD_FAILURE() << "the scene was loaded";
    } catch (const tf::SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("/Outer/Lamp"), std::string::npos) << what;
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
    EXPECT_EQ(world().FindScene("Bad"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadFieldTest,
    ::testing::Values(
        BadFieldCase{"UnknownField", R"({ "type": "UIAnim", "fields": { "sped": 0.2 } })", "UIAnim.sped"},
        BadFieldCase{"NumberAsText", R"({ "type": "UIAnim", "fields": { "speed": "fast" } })", "UIAnim.speed"},
        BadFieldCase{"UnknownEnumValue", R"({ "type": "UIAnim", "fields": { "uIAnimType": "wobble" } })", "UIAnim.uIAnimType"},
        BadFieldCase{"EnumOfAnotherType", R"({ "type": "GetItem", "fields": { "itemID": "ro_m" } })", "GetItem.itemID"},
        BadFieldCase{"VectorOfOneNumber", R"({ "type": "Portal", "fields": { "drt": [1] } })", "Portal.drt"},
        BadFieldCase{"UnknownComponentType", R"({ "type": "Lanterns" })", "Lanterns"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
