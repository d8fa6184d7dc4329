// The contents of the floors on the game's own scenes: the ending the exit gives, the book,
// the elevators, the floor's memory of who was rescued and what was picked up, and the scene
// reader refusing contents the floor could not keep. The tests send the contacts themselves,
// as the physics step would.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/Goal.h"
#include "Assets/Scripts/MapCheck.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Portal.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "GameTestSupport.h"
#include "support/EngineAccess.h"

namespace game_test {
namespace {

// --- the ending the exit gives ---

struct EndCase {
    const char* name;
    std::vector<std::string> joined;  ///< after ro_m
    bool book;
    int ending;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingChoice : public ::testing::TestWithParam<EndCase> {
protected:
    // A bare world is enough: the choice is made from the run state, with no scene loaded.
    tf::World world{tf::WorldConfig{}};
};

// ro_m is never added here, because a fresh run's team already counts it; seven more ids make the
// full eight.
TEST_P(EndingChoice, TheTeamAndTheBookGiveTheEnding) {
    const EndCase& c = GetParam();
    for (const auto& id : c.joined) ::Run(world).player.list_charaIDinTeam.Add(id);
    if (c.book) ::Run(world).player.itemList.Add("book");
    EXPECT_EQ(Goal::GetEndID(world), c.ending);
}

const std::vector<std::string> kSevenOthers{"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "va_b", "ro_b"};
// The seven others without va_m: with ro_m that is a team of seven.
const std::vector<std::string> kAllButVa{"ro_s", "va_s", "ro_gb", "va_gb", "va_b", "ro_b"};

// va_m decides first: without it the ending is 2, however many joined and with or without the
// book. With va_m alone it is 3, and with some but not all of the rest it is 4, again whatever the
// book. Only the full team depends on the book: 5 with it, 0 without.
INSTANTIATE_TEST_SUITE_P(
    Teams, EndingChoice,
    ::testing::Values(EndCase{"theTwoOfNowAlone", {"va_m"}, false, 3},
                      EndCase{"theTwoOfNowAloneWithTheBook", {"va_m"}, true, 3},
                      EndCase{"vaAndOneMore", {"va_m", "ro_s"}, false, 4},
                      EndCase{"allButOneWithVaAndTheBook", {"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "va_b"}, true, 4},
                      EndCase{"withoutVa", {"ro_s"}, false, 2},
                      EndCase{"aloneWithTheBook", {}, true, 2},
                      EndCase{"everyoneButVa", kAllButVa, true, 2},
                      EndCase{"allEightWithTheBook", kSevenOthers, true, 5},
                      EndCase{"allEightWithoutTheBook", kSevenOthers, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the floors in a run ---

struct ItemListener {
    // Counts the calls, so a test can tell one notice from two. The event holds a pointer to the
    // listener, which therefore has to outlive its subscription.
    int count = 0;
    void OnItem() { ++count; }
};

class MapContentsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeWorld(RealScenesConfig(data.path()));
        StartUp();
    }
    /// A new run from the menu, the narration skipped, up to the end of its switch.
    void StartRun() {
        // The narration can be skipped only once it has begun, so this waits until its id is among
        // the talks already held. The ASSERTs here leave this helper only; the calling test goes
        // on.
        world().Single<GameManager>()->Restart();
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).talk.hash_haveTalkedID.contains("black_start"); }, 900));
        world().Single<TalkBox>()->Btn_SkipBlackTalk();
        ASSERT_TRUE(FinishSwitch());
        ASSERT_EQ(::Run(world()).game.gameState, GameState::play);
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    }
    // The path must name an object in a loaded scene. Hidden objects are found too, which Shown
    // relies on when it asks about a character or item that is switched off.
    tf::GameObject& At(const std::string& path) {
        tf::GameObject* o = world().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// The body of `who` ("Player" or "Partner") walks into the object at `path`.
    void Touch(const std::string& path, const std::string& who = "Player") {
        // Delivers the contact at once, without moving a body or running a frame, so whatever the
        // handler does directly can be checked on the next line.
        tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, At(path), At("/" + who));
    }
    /// Rides the elevator of the floor shown to `floor`, to the end of the switch.
    void Ride(const std::string& floor) {
        // `floor` does not choose the destination; the portal's own scene name does. The argument
        // is only what the arrival is checked against.
        Touch("/Elevator");
        ASSERT_TRUE(RunUntil([&] { return !SwitchRunning(); }, 900));
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), floor);
    }
    // False as well when a parent is switched off, not just the object itself.
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
};

TEST_F(MapContentsTest, TheBookIsPickedUpAlsoOutsidePlay) {
    world().LoadScene("Floor2");  // beside the menu: the state is mainMenu
    ASSERT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    ItemListener listener;
    ::Events(world()).Event_ItemGet.Subscribe(GameEvent<>::Bind<&ItemListener::OnItem>(&listener));
    TraceCapture trace;

    // The partner goes first, while the book is still there, so a wrong pick-up would show in both
    // the scene and the item list.
    Touch("/MapCheck/Items/book", "Partner");
    EXPECT_TRUE(Shown("/MapCheck/Items/book")) << "only the player's own body picks it up";
    EXPECT_EQ(::Run(world()).player.itemList.Count(), 0);

    Touch("/MapCheck/Items/book");
    EXPECT_TRUE(Player::IncludeThisItem(world(), ItemID::book));
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(::Run(world()).talk.hash_haveTalkedID.contains("book"));
    // One contact has to do all of it: record the item, start its talk and play the sound, in this
    // order.
    EXPECT_TRUE(EventsInOrder({"item book", "talk book", "se hint"}));
    EXPECT_FALSE(Shown("/MapCheck/Items/book"));
    ::Events(world()).Event_ItemGet.Clear();
}

TEST_F(MapContentsTest, OutsidePlayTheExitAndTheElevatorDoNothing) {
    // Loaded directly and not through StartRun, so the game is still in the menu state.
    world().LoadScene("Floor1");
    TraceCapture trace;
    Touch("/Goal");
    Touch("/Elevator");
    // A few frames give a wrongly started switch time to show itself.
    Frames(3);
    EXPECT_EQ(IndexOfEvent("ending 3"), -1);
    EXPECT_EQ(CountEvents("portal Floor2"), 0);
    EXPECT_FALSE(Switching());
}

// Three contacts must be refused before one is accepted: the player and the partner during a fade,
// then the partner without one. The last shows that the partner is turned away for who it is and
// not because of the fade.
TEST_F(MapContentsTest, DuringAFadeTheElevatorDoesNothingInPlayItTakesThePlayerUp) {
    StartRun();
    TraceCapture trace;
    ::Run(world()).fade.isFading = true;
    Touch("/Elevator");
    Touch("/Elevator", "Partner");
    ::Run(world()).fade.isFading = false;
    Touch("/Elevator", "Partner");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(TraceEvents().empty()) << TraceEvents().front();
    EXPECT_FALSE(Switching());

    const Portal* portal = At("/Elevator").GetComponent<Portal>();
    ASSERT_NE(portal, nullptr);
    ASSERT_EQ(portal->sceneName, SceneName::Floor2);
    const tf::Vector3 pos = portal->pos;  // the portal goes with its floor
    const tf::Vector2 drt = portal->drt;
    Touch("/Elevator");
    EXPECT_TRUE(Switching());
    ASSERT_TRUE(RunUntil([&] { return !SwitchRunning(); }, 900));
    // The old floor is unloaded before the new one is loaded, and the new one becomes active last.
    EXPECT_TRUE(EventsInOrder({"portal Floor2", "se elevator", "scene-unload Floor1", "scene-load Floor2", "active-scene Floor2"}));
    EXPECT_EQ(CountEvents("portal Floor2"), 1);
    // The player must stand and face as the portal said, which is why both values were copied
    // before the ride.
    const tf::Vector3 at = world().Single<Player>()->gameObject().position();
    EXPECT_NEAR(at.x, pos.x, 1e-4);
    EXPECT_NEAR(at.y, pos.y, 1e-4);
    EXPECT_EQ(::Run(world()).player.drt_player, drt);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
}

TEST_F(MapContentsTest, AFloorLoadedAgainHidesWhoJoinedAndWhatWasTakenANewRunBringsThemBack) {
    StartRun();
    ::Run(world()).player.list_charaIDinTeam.Add("va_m");
    ::Run(world()).player.list_charaIDinTeam_ready.push_back("ro_s");  // met, not yet joined: joins as the floor is left
    // Leaving the floor moves ro_s from the ready list into the team, which the next line checks.
    Ride("Floor2");
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_s"));
    ASSERT_TRUE(Shown("/MapCheck/Items/book"));
    Touch("/MapCheck/Items/book");
    Ride("Floor1");
    EXPECT_FALSE(Shown("/MapCheck/Charas/va_m"));
    EXPECT_FALSE(Shown("/MapCheck/Charas/ro_s"));
    // va_s was neither met nor added, so it shows that only those who joined are hidden.
    EXPECT_TRUE(Shown("/MapCheck/Charas/va_s"));
    Ride("Floor2");
    EXPECT_FALSE(Shown("/MapCheck/Items/book"));
    for (const char* chara : {"va_b", "ro_gb", "va_gb", "ro_b"}) EXPECT_TRUE(Shown(std::string("/MapCheck/Charas/") + chara)) << chara;
    // The floor's reset puts the book back where the scene has it.
    At("/MapCheck").GetComponent<MapCheck>()->Restart();
    // This resets the floor alone; the new run below goes through the game manager instead.
    EXPECT_TRUE(Shown("/MapCheck/Items/book"));

    // A new run from the second floor: the first floor's characters wait again.
    world().Single<GameManager>()->Restart();
    ASSERT_TRUE(FinishSwitch());
    ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    // These cover the three histories: va_m put straight into the team, ro_s joined by way of the
    // ready list, and va_s never met.
    for (const char* chara : {"va_m", "ro_s", "va_s"}) EXPECT_TRUE(Shown(std::string("/MapCheck/Charas/") + chara)) << chara;
}

// Reaching the exit must first bring the ready list into the team and then choose the ending, and
// later contacts must not end the run again.
TEST_F(MapContentsTest, TheExitCountsWhoIsStillOnTheReadyListAndOnlyOnce) {
    StartRun();
    Ride("Floor2");
    Ride("Floor1");  // the way out is on the first floor
    // va_m goes on the ready list only after both rides, since leaving a floor would already have
    // moved it into the team.
    TraceCapture trace;
    ::Run(world()).player.list_charaIDinTeam_ready.push_back("va_m");
    Touch("/Goal", "Partner");
    EXPECT_EQ(IndexOfEvent("team va_m"), -1);
    Touch("/Goal");
    // Ending 3 needs va_m in the team; had the ending been chosen before the join, ro_m alone
    // would have given 2.
    EXPECT_TRUE(EventsInOrder({"team va_m", "ending 3", "state score"}));
    // Touched again at once and then after two frames, so neither the same frame nor a later one
    // may give a second ending.
    Touch("/Goal");  // the run has ended
    Frames(2);
    Touch("/Goal");
    EXPECT_EQ(CountEvents("ending 3"), 1);
}

// --- contents the scene reader refuses ---

struct BadCase {
    const char* name;
    const char* floor;                                ///< the floor file edited
    // Receives the scene's top-level object list by reference and changes it in place, before the
    // file is written back.
    std::function<void(nlohmann::json&)> edit;        ///< applied to the floor's objects
    // Lets a case break a reference from outside: the floor's own file keeps its contents while
    // the scene it points to is gone.
    bool removeFloor2;
    std::string where;                                ///< expected in the error: file, object and field
    std::string problem;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Searches this one list and not the children below it, so nested objects take one call per level.
// It returns a reference into the document, so edits reach the file, and it throws when the name
// is absent so that a renamed object stops the test.
nlohmann::json& Named(nlohmann::json& list, const std::string& name) {
    for (auto& o : list)
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}
// Returns the component's fields and not the component itself, so callers index a field name
// directly.
nlohmann::json& Component(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}
// Picked by position, not by name, so the cases that expect va_m depend on it staying first in
// Floor1.
nlohmann::json& FirstChara(nlohmann::json& objects) {
    return Named(Named(objects, "MapCheck")["children"], "Charas")["children"][0];
}

// Built on GameTest and not on the run fixture, because each case needs a world that reads its own
// edited folder of scenes.
class BadContents : public GameTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContents, AreRefusedNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    TempFolder scenes;
    // Every scene file is copied, so the edit never touches the game's own files and references
    // between the scenes still resolve.
    for (const auto& e : std::filesystem::directory_iterator(TWOFLOORS_REAL_SCENES_DIR))
        if (e.path().extension() == ".json") std::filesystem::copy_file(e.path(), scenes.path() / e.path().filename());
    const std::string file = scenes / (std::string(c.floor) + ".json");
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    c.edit(scene["objects"]);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the world reads it.
    std::ofstream(file, std::ios::trunc) << scene.dump(1);
    if (c.removeFloor2) std::filesystem::remove(scenes / "Floor2.json");

    tf::WorldConfig config = RealScenesConfig(data.path());
    // Has to be set before the world is made from this config.
    config.scenesDir = scenes.path().string();
    MakeWorld(config);
    world().LoadScene("Persistent");
    world().LoadSceneAsync(c.floor);
    // The load is asynchronous, so the refusal appears only after a frame has run, and as the
    // world's recorded error rather than an exception.
    Frames(1);
    const std::string error = world().fatalError();
    // File, object path and field must stand together in this exact form; the problem text may
    // come anywhere in the message.
    EXPECT_NE(error.find(file + ": " + c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // A refused floor must not remain in the world, not even half loaded.
    EXPECT_EQ(world().FindScene(c.floor), nullptr);
}

// Each case breaks one thing. Two leave the field alone and rename the object, one changes the id
// and keeps the name, and two spoil the elevator's target: a scene that is gone, and one that
// exists but is not a floor.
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
