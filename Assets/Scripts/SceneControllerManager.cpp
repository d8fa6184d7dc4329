/*
 * Runs the game's scene changes as sequences that wait on one another: cover the screen, let the
 * old floor's participants finish, swap the scene, prepare the new one, clear the screen, then
 * start play. Which participant pass runs depends on the run's gameState. lastSceneName is
 * recorded before the old scene goes and read once the new one is in, to tell a start from the
 * menu from a restart on a floor. A new run stays in newGame until the screen has cleared, so the
 * earlier steps can tell it from a change of floor.
 */
#include "Assets/Scripts/SceneControllerManager.h"

#include <memory>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/UIManager.h"
#include "Assets/Scripts/VCamera.h"

namespace {
bool IsFloor(const std::string& name) { return name == "Floor1" || name == "Floor2"; }
}  // namespace

std::string SceneControllerManager::GetNowSceneName(const tf::World& world) {
    if (!world.Single<SceneControllerManager>()) return {};
    const tf::Scene* s = world.activeScene();
    return s ? s->name() : std::string();
}

void SceneControllerManager::FirstInitialize() { StartSequence("_FirstInitialize", _FirstInitialize()); }

void SceneControllerManager::FadeAndSwitchScenes(const std::string& sceneName) {
    if (IsSwitching()) {
        // Two switches would both unload and load; the second request is dropped.
        tf::Trace::Event("switch-refused", sceneName);
        return;
    }
    StartSequence("_FadeAndSwitchScenes", _FadeAndSwitchScenes(sceneName));
}

tf::Sequence SceneControllerManager::_FirstInitialize() {
    if (auto* fade = world().Single<FadeCanvas>()) fade->SetFade();
    co_await world().LoadSceneAsync("MainMenu");
    world().SetActiveScene(world().FindScene("MainMenu"));
    if (world().Single<UIManager>()) co_await StartSequence(world().Single<UIManager>()->_Initialize());
    if (world().Single<FadeCanvas>()) co_await world().Single<FadeCanvas>()->StartSequence(world().Single<FadeCanvas>()->_FadeTo(0));
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(BGMid::velun_menu);
    Run(world()).scenes.lastSceneName = "MainMenu";
}

// The name is taken by value because the sequence outlives the call that starts it; a reference
// could dangle after the first wait.
tf::Sequence SceneControllerManager::_FadeAndSwitchScenes(std::string sceneName) {
    // Busy until the screen is clear again, however this sequence ends.
    struct ClearFlag {
        void operator()(bool* flag) const { *flag = false; }
    };
    switching_ = true;
    // The deleter frees nothing, it only lowers switching_. It also runs when the sequence is
    // destroyed at a wait, so a stopped switch does not leave the flag up.
    std::unique_ptr<bool, ClearFlag> busy(&switching_);
    if (world().Single<FadeCanvas>()) co_await world().Single<FadeCanvas>()->StartSequence(world().Single<FadeCanvas>()->_FadeTo(1));
    EventHandler::Call_Event_BeforeUnloadNowScene(world());
    co_await StartSequence(_BeforeUnloadNowScene());
    // Going from Floor1 to Floor1 in state newGame unloads and loads nothing, yet both events are
    // still raised and _AfterLoadNewScene still runs the Restart pass.
    if (GetNowSceneName(world()) != sceneName) {
        // The first scene in the world's list is never unloaded here, even when it is the active
        // one.
        if (const tf::Scene* active = world().activeScene(); active && active != world().scenes().front().get())
            co_await world().UnloadSceneAsync(active->name());
        co_await StartSequence(LoadSceneAndSetActive(sceneName));
    }
    EventHandler::Call_Event_AfterLoadNewScene(world());
    co_await StartSequence(_AfterLoadNewScene());
    co_await tf::WaitWhile{[this] { return world().Single<VCamera>() && !world().Single<VCamera>()->CameraReady(); }};
    if (world().Single<FadeCanvas>()) co_await world().Single<FadeCanvas>()->StartSequence(world().Single<FadeCanvas>()->_FadeTo(0));
    // The run is in play on a clear screen from here: its end or a portal must be able to
    // switch while the opening talks are still being told.
    busy.reset();
    co_await StartSequence(_AfterFadeOut());
}

tf::Sequence SceneControllerManager::LoadSceneAndSetActive(std::string sceneName) {
    co_await world().LoadSceneAsync(sceneName);
    // By name: a load that failed must not make whatever scene came last the active one.
    world().SetActiveScene(world().FindScene(sceneName));
}

tf::Sequence SceneControllerManager::_BeforeUnloadNowScene() {
    Run(world()).scenes.lastSceneName = GetNowSceneName(world());
    if (!IsFloor(Run(world()).scenes.lastSceneName)) co_return;
    const GameState s = Run(world()).game.gameState;
    // A run still in play is moving on from this floor; the three states below mean it is over. In
    // newGame neither pass runs.
    if (s == GameState::play)
        co_await StartSequence(GameManager::_BeforeChangeMap_initializableList(world()));
    else if (s == GameState::ending || s == GameState::score || s == GameState::exitGame)
        co_await StartSequence(GameManager::_ExitGame_initializableList(world()));
}

tf::Sequence SceneControllerManager::_AfterLoadNewScene() {
    if (GetNowSceneName(world()) == "MainMenu") {
        if (world().Single<UIManager>()) co_await StartSequence(world().Single<UIManager>()->_Initialize());
        co_return;
    }
    if (Run(world()).game.gameState != GameState::newGame) {
        co_await StartSequence(GameManager::_AfterChangeMap_initializableList(world()));
        co_return;
    }
    co_await StartSequence(GameManager::_Restart_initializableList(world()));
    // Set while the screen is still covered. _AfterFadeOut plays black_start under the same
    // condition, so the two must change together; a restart from a floor gets neither.
    if (Run(world()).scenes.lastSceneName == "MainMenu" && world().Single<TalkBox>()) world().Single<TalkBox>()->SetBlackTalk(true);
}

tf::Sequence SceneControllerManager::_AfterFadeOut() {
    if (Run(world()).game.gameState != GameState::newGame) co_return;
    GameManager::SetGameState(world(), GameState::play);
    co_await tf::NextFrame{};
    if (Run(world()).scenes.lastSceneName == "MainMenu" && world().Single<TalkBox>()) world().Single<TalkBox>()->PlayAllTalk("black_start", nullptr);
    // Leaves the talk a frame to raise isTalking: if the flag were still false, the wait below
    // would end at once and ro_m_start would follow too early.
    co_await tf::NextFrame{};
    co_await tf::WaitWhile{[this] { return Run(world()).talk.isTalking; }};
    if (Run(world()).game.gameState != GameState::play) co_return;  // the run ended during the opening talk
    if (auto* talk = world().Single<TalkBox>()) talk->PlayAllTalk("ro_m_start", nullptr);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(BGMid::velun_play);
}
