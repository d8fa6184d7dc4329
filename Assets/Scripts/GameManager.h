#pragma once
// The spine of the game: the game state and the run's flags, the ordered list of lifecycle
// participants and the four broadcasts that walk it, and every start and end of a run.
#include <string>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/RunState.h"
#include "Platform/Engine.h"

class InitializationBaseClass;

class GameManager : public tf::Component {
public:
    // The run's fields of this class live in the world's RunState (Run(world()).game, state() here).

    // --- hooks ---
    void Start() override { FirstInitialize(); }

    // --- operations ---
    /// Sets the state and clears cheat mode and the loss flag.
    static void SetGameState(tf::World& world, GameState state);
    void Restart();
    void ExitGame();
    void ChangeMapScene(const std::string& sceneNme, tf::Vector3 pos, tf::Vector2 drt);
    void GoEnding(int EndID);
    void DoWhile_TimeOver();
    void Cheat();

    // --- broadcasts: each calls its operation on one participant per frame ---
    static tf::Sequence _Restart_initializableList(tf::World& world);
    static tf::Sequence _ExitGame_initializableList(tf::World& world);
    static tf::Sequence _BeforeChangeMap_initializableList(tf::World& world);
    static tf::Sequence _AfterChangeMap_initializableList(tf::World& world);


private:
    /// This class's share of the world's state: the run's game state and flags.
    RunState::GameRun& state() const { return Run(world()).game; }
    void FirstInitialize();
    /// Every change of gameState goes through here so that the trace shows it.
    static void AssignState(tf::World& world, GameState state);
};
