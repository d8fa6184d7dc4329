#pragma once
// The game's four event hubs and its lifecycle participants, one set per world (World::Part):
// a handler or a participant of one world is never called by another, and a new world starts
// with none.
#include <vector>

#include "Assets/Scripts/EventHandle.h"
#include "Platform/Engine.h"

class InitializationBaseClass;

struct GameEvents {
    // EventHandler's events, raised through its Call_Event_* functions.
    GameEvent<> Event_BeforeUnloadNowScene;
    GameEvent<> Event_AfterLoadNewScene;
    GameEvent<CharaID> Event_CharaEnterTeam;
    GameEvent<> Event_ItemGet;
    /// GameManager's ordered list of lifecycle participants (descending Priority), which the
    /// four broadcasts walk.
    std::vector<InitializationBaseClass*> initializableList;
};

/// The world's event hubs and participants.
inline GameEvents& Events(tf::World& world) { return world.Part<GameEvents>(); }
inline const GameEvents& Events(const tf::World& world) { return world.Part<GameEvents>(); }
