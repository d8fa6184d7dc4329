/*
 * Carries a run from the menu through play to its ending. Each start or end first asks whether a
 * scene switch is under way, then writes the run's state, and last asks SceneControllerManager for
 * the new scene, so the state is in place before the switch begins. Endings from the goal and from
 * the clock meet in GoEnding, which picks the next state and decides whether the ending is saved.
 * The broadcasts are separate: they step through the participants over several frames.
 */
#include "Assets/Scripts/GameManager.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/InitializationBaseClass.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"

namespace {
// A run's state changes only together with its switch: a request that the running switch
// would refuse must leave no new state, and no recorded ending, behind.
bool SwitchBusy(const tf::World& world, const std::string& target) {
    const SceneControllerManager* switcher = world.Single<SceneControllerManager>();
    // Without a switcher nothing counts as busy: the caller goes on to change the state, and
    // SwitchTo then does nothing.
    if (!switcher || !switcher->IsSwitching()) return false;
    tf::Trace::Event("switch-refused", target);
    return true;
}

void SwitchTo(const tf::World& world, const std::string& target) {
    if (auto* switcher = world.Single<SceneControllerManager>()) switcher->FadeAndSwitchScenes(target);
}
}  // namespace

void GameManager::AssignState(tf::World& world, GameState state) {
    Run(world).game.gameState = state;
    tf::Trace::Event("state", ToText(state));
}

// Restart and ExitGame come through here, so a cheat or a loss in one run cannot decide the ending
// of the next.
void GameManager::SetGameState(tf::World& world, GameState state) {
    AssignState(world, state);
    Run(world).game.isCheat = false;
    Run(world).game.lose = false;
}

void GameManager::FirstInitialize() {
    // Set before the two calls below, so that saves and scene controller both start with the state
    // already at mainMenu.
    SetGameState(world(), GameState::mainMenu);
    if (auto* saves = world().Single<SaveManager>()) saves->LoadAllSavedData();
    if (auto* switcher = world().Single<SceneControllerManager>()) switcher->FirstInitialize();
}

void GameManager::Restart() {
    if (SwitchBusy(world(), "Floor1")) return;
    SetGameState(world(), GameState::newGame);
    // SetGameState does not touch this flag, so a new run has to clear it itself.
    state().isExitTriggered = false;
    SwitchTo(world(), "Floor1");
}

void GameManager::ExitGame() {
    if (SwitchBusy(world(), "MainMenu")) return;
    SetGameState(world(), GameState::exitGame);
    SwitchTo(world(), "MainMenu");
}

void GameManager::ChangeMapScene(const std::string& sceneNme, tf::Vector3 pos, tf::Vector2 drt) {
    if (SwitchBusy(world(), sceneNme)) return;
    // Position and direction are stored before the switch is requested, so they are ready when the
    // new scene needs them. The game state stays as it is: a change of map is part of the same
    // run.
    state().toPos_newScene = pos;
    state().toDrt_newScene = {drt.x, drt.y, 0};
    SwitchTo(world(), sceneNme);
}

void GameManager::GoEnding(int EndID) {
    // The gallery only turns a UI page and loads no scene, so a running switch does not hold it
    // back.
    if (state().gameState != GameState::gallery && SwitchBusy(world(), "MainMenu")) return;
    state().nowEndID = EndID;
    tf::Trace::Event("ending", std::to_string(EndID));
    if (state().gameState == GameState::gallery) {
        if (auto* ui = world().Single<UIManager>()) ui->ChangePageWithFade(UIPage::endingShow);
        return;
    }
    // Outcomes: a normal run in play goes to score and is saved; a lost one goes to ending and is
    // saved; a cheated one goes to ending and is not saved.
    GameState next = GameState::score;
    bool record = true;
    if (state().gameState == GameState::play) {
        // Tested before the loss, so a cheated run that also runs out of time stays unsaved.
        if (state().isCheat) {
            record = false;
            next = GameState::ending;
        } else if (state().lose) {
            next = GameState::ending;
        }
    }
    if (record && world().Single<SaveManager>()) world().Single<SaveManager>()->SaveEnding(EndID);
    AssignState(world(), next);  // not SetGameState: isCheat and lose keep their values
    SwitchTo(world(), "MainMenu");
}

void GameManager::DoWhile_TimeOver() {
    // GoEnding makes the busy test too, but only after lose is set; testing here keeps a refused
    // time-over from leaving the flag behind.
    if (state().gameState != GameState::play || SwitchBusy(world(), "MainMenu")) return;
    state().lose = true;
    GoEnding(2);
}

void GameManager::Cheat() {
    // Stays set until the next SetGameState, so it still marks the run when GoEnding is reached.
    state().isCheat = true;
    tf::Trace::Event("cheat");
    if (auto* timer = world().Single<TimeManager>()) timer->SetCheatTime();
    if (auto* bgm = world().Single<BGM>()) bgm->PlayYes();
}

namespace {
// One participant per frame, the list's length and entry read afresh at every step, so a
// participant that registers or leaves meanwhile shifts what the remaining steps reach.
tf::Sequence Broadcast(tf::World& world, const char* name, void (InitializationBaseClass::*operation)()) {
    tf::Trace::Event("broadcast", std::string(name) + " begin");
    const std::vector<InitializationBaseClass*>& list = Events(world).initializableList;
    // With A, B and C listed, if A leaves during its own step the list becomes B, C and index 1
    // reaches C, so B is passed over.
    for (size_t i = 0; i < list.size(); ++i) {
        (list[i]->*operation)();
        co_await tf::NextFrame{};
    }
    // One more wait after the last participant, so even an empty list takes a frame between begin
    // and end; eight participants take nine waits.
    co_await tf::NextFrame{};
    tf::Trace::Event("broadcast", std::string(name) + " end");
}
}  // namespace

// These four only create the sequence; the work is done as the caller's sequence runs, and the
// world must outlive it.
tf::Sequence GameManager::_Restart_initializableList(tf::World& world) { return Broadcast(world, "Restart", &InitializationBaseClass::Restart); }
tf::Sequence GameManager::_ExitGame_initializableList(tf::World& world) { return Broadcast(world, "ExitGame", &InitializationBaseClass::ExitGame); }
tf::Sequence GameManager::_BeforeChangeMap_initializableList(tf::World& world) {
    return Broadcast(world, "BeforeChangeMap", &InitializationBaseClass::BeforeChangeMap);
}
tf::Sequence GameManager::_AfterChangeMap_initializableList(tf::World& world) {
    return Broadcast(world, "AfterChangeMap", &InitializationBaseClass::AfterChangeMap);
}

