/*
 * Each function raises one event of the world passed in; the handlers run inside the call, so
 * their work is done when it returns.
 */
#include "Assets/Scripts/EventHandle.h"

#include "Assets/Scripts/GameEvents.h"


void EventHandler::Call_Event_BeforeUnloadNowScene(tf::World& world) { Events(world).Event_BeforeUnloadNowScene.Raise(); }
void EventHandler::Call_Event_AfterLoadNewScene(tf::World& world) { Events(world).Event_AfterLoadNewScene.Raise(); }
void EventHandler::Call_Event_CharaEnterTeam(tf::World& world, CharaID chara) { Events(world).Event_CharaEnterTeam.Raise(chara); }
void EventHandler::Call_Event_ItemGet(tf::World& world) { Events(world).Event_ItemGet.Raise(); }
