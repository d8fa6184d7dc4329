#pragma once
// What belongs to the run a world plays: the team, the items and the trail, the game state
// and its flags, the countdown, the talks already had, the scene switch and the fade. One per
// world (World::Part), made with the values a fresh start of the application has. A new run
// resets its fields one by one where the game's flow says so, not all at once. Grouped by the
// class that owns each field, under that class's field names.
#include <string>
#include <unordered_set>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

struct RunState {
    /// Player's.
    struct PlayerRun {
        std::string now_charaID;  ///< the protagonist being played
        /// The team in joining order, no duplicates. Each new run puts a new list here rather
        /// than emptying this one, so a record taken of the last run's team keeps its value.
        TrackedList<std::string> list_charaIDinTeam{"ro_m"};
        /// Characters met whose joining is pending, in meeting order, no duplicates.
        std::vector<std::string> list_charaIDinTeam_ready;
        TrackedList<std::string> itemList;          ///< items picked up, duplicates kept
        std::vector<tf::Vector3> list_playerTrack;   ///< the trail, oldest first (world units)
        std::vector<tf::Vector2> list_playerTrack_drt;  ///< the facing with each trail point
        tf::Vector2 drt_player{0, -1};  ///< last direction of travel (unit length, or a floor's facing)
        bool isHurting = false;         ///< a hurt blink runs: no damage meanwhile
    };
    /// GameManager's.
    struct GameRun {
        tf::Vector3 toPos_newScene{};  ///< where the player is placed on the next floor
        tf::Vector3 toDrt_newScene{};  ///< the player's facing there; z is always 0
        int nowEndID = 0;              ///< the ending to show
        bool isCheat = false;          ///< cheat mode for this run
        GameState gameState = GameState::mainMenu;
        bool lose = false;             ///< the run is being ended as a loss
        bool isExitTriggered = false;  ///< the notice window opened in this run
    };
    /// TimeManager's.
    struct TimeRun {
        bool is_timeOn = false;     ///< the countdown runs only while set (see SetTimeOn)
        bool isWarnning = false;    ///< the warning look is on
        int time_rest = 0;          ///< seconds left
        int time_cost = 0;          ///< seconds of countdown this run has used (the save store reads it)
        float requestedScale_ = 1;  ///< what SetTimeOn asked last
        bool paused_ = false;       ///< the pause panel is up
    };
    /// TalkBox's.
    struct TalkRun {
        std::unordered_set<std::string> hash_haveTalkedID;  ///< talks started in this run
        bool isTalking = false;                             ///< a talk loop is playing lines
        std::vector<std::string> randomTalkList;            ///< chatter talks waiting to be tried
    };
    /// SceneControllerManager's.
    struct ScenesRun {
        std::string lastSceneName;  ///< the scene active when the last switch began
    };
    /// FadeCanvas's.
    struct FadeRun {
        bool isFading = false;
    };
    /// Joystick_Free's.
    struct JoystickRun {
        tf::Vector2 move_player{};  ///< length 0..1; (0, 0) while nothing steers
    };
    /// UIManager's.
    struct UiRun {
        int nowPlayerRankIndex = 0;  ///< 1-based rank of the ranking entry just made; 0 = none
    };

    PlayerRun player;
    GameRun game;
    TimeRun time;
    TalkRun talk;
    ScenesRun scenes;
    FadeRun fade;
    JoystickRun joystick;
    UiRun ui;
};

/// The world's run state.
inline RunState& Run(tf::World& world) { return world.Part<RunState>(); }
inline const RunState& Run(const tf::World& world) { return world.Part<RunState>(); }
