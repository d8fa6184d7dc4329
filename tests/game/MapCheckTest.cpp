// The contents of a floor: a floor loaded again hides who joined and what was taken, a new run
// brings them back, and the scene reader refuses contents the floor could not keep, naming file,
// object and field.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Assets/Scripts/MapCheck.h"
#include "Assets/Scripts/Player.h"
#include "FloorContentsTestSupport.h"

namespace game_test {
namespace {

TEST_F(MapContentsTest, AFloorLoadedAgainHidesWhoJoinedAndWhatWasTakenANewRunBringsThemBack) {
    StartRun();
    ::Run(world()).player.list_charaIDinTeam.Add("va_m");
    ::Run(world()).player.list_charaIDinTeam_ready.push_back("ro_s");  // met, not yet joined: joins as the floor is left
    Ride("Floor2");
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_s"));
    ASSERT_TRUE(Shown("/MapCheck/Items/book"));
    Touch("/MapCheck/Items/book");
    Ride("Floor1");
    EXPECT_FALSE(Shown("/MapCheck/Charas/va_m"));
    EXPECT_FALSE(Shown("/MapCheck/Charas/ro_s"));
    EXPECT_TRUE(Shown("/MapCheck/Charas/va_s"));
    Ride("Floor2");
    EXPECT_FALSE(Shown("/MapCheck/Items/book"));
    for (const char* chara : {"va_b", "ro_gb", "va_gb", "ro_b"}) EXPECT_TRUE(Shown(std::string("/MapCheck/Charas/") + chara)) << chara;
    // The floor's reset puts the book back where the scene has it.
    At("/MapCheck").GetComponent<MapCheck>()->Restart();
    EXPECT_TRUE(Shown("/MapCheck/Items/book"));

    // A new run from the second floor: the first floor's characters wait again.
    world().Single<GameManager>()->Restart();
    ASSERT_TRUE(FinishSwitch());
    ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    for (const char* chara : {"va_m", "ro_s", "va_s"}) EXPECT_TRUE(Shown(std::string("/MapCheck/Charas/") + chara)) << chara;
}

// --- contents the scene reader refuses ---

struct BadCase {
    const char* name;
    const char* floor;                                ///< the floor file edited
    std::function<void(nlohmann::json&)> edit;        ///< applied to the floor's objects
    bool removeFloor2;
    std::string where;                                ///< expected in the error: file, object and field
    std::string problem;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

nlohmann::json& Named(nlohmann::json& list, const std::string& name) {
    for (auto& o : list)
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}
nlohmann::json& Component(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}
nlohmann::json& FirstChara(nlohmann::json& objects) {
    return Named(Named(objects, "MapCheck")["children"], "Charas")["children"][0];
}

class BadContents : public GameTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContents, AreRefusedNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    TempFolder scenes;
    for (const auto& e : std::filesystem::directory_iterator(TWOFLOORS_REAL_SCENES_DIR))
        if (e.path().extension() == ".json") std::filesystem::copy_file(e.path(), scenes.path() / e.path().filename());
    const std::string file = scenes / (std::string(c.floor) + ".json");
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    c.edit(scene["objects"]);
    std::ofstream(file, std::ios::trunc) << scene.dump(1);
    if (c.removeFloor2) std::filesystem::remove(scenes / "Floor2.json");

    tf::WorldConfig config = RealScenesConfig(data.path());
    config.scenesDir = scenes.path().string();
    MakeWorld(config);
    world().LoadScene("Persistent");
    world().LoadSceneAsync(c.floor);
    Frames(1);
    const std::string error = world().fatalError();
    EXPECT_NE(error.find(file + ": " + c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(world().FindScene(c.floor), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContents,
    ::testing::Values(
        BadCase{"aCharacterNotNamedByAnId", "Floor1", [](nlohmann::json& o) { FirstChara(o)["name"] = "vam"; }, false,
                "/MapCheck/Charas/vam: CharaData.charaID", "is not named by a character id"},
        BadCase{"aCharaDataDisagreeingWithTheName", "Floor1",
                [](nlohmann::json& o) { Component(FirstChara(o), "CharaData")["charaID"] = "va_s"; }, false,
                "/MapCheck/Charas/va_m: CharaData.charaID", "charaID va_s disagrees with the object's name \"va_m\""},
        BadCase{"anElevatorToAMissingFloor", "Floor1", [](nlohmann::json&) {}, true, "/Elevator: Portal.sceneName",
                "no scene \"Floor2\""},
        BadCase{"anElevatorToTheMenu", "Floor2",
                [](nlohmann::json& o) { Component(Named(o, "Elevator"), "Portal")["sceneName"] = "MainMenu"; }, false,
                "/Elevator: Portal.sceneName", "a portal leads to a floor"},
        BadCase{"aPickUpNamedOtherThanItsItem", "Floor2",
                [](nlohmann::json& o) { Named(Named(o, "MapCheck")["children"], "Items")["children"][0]["name"] = "diary"; },
                false, "/MapCheck/Items/diary: GetItem.itemID", "disagrees with the object's name \"diary\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
