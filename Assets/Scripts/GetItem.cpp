/*
 * Hands over an item on touch: Player::GetItem runs before the event is raised, so handlers come
 * after the hand-over, and the object switches itself off only as the last step.
 */
#include "Assets/Scripts/GetItem.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/TalkBox.h"

// --- hooks ---

void GetItem::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player")) return;
    const std::string id(ToText(itemID));
    Player::GetItem(world(), itemID);
    tf::Trace::Event("item", id);
    EventHandler::Call_Event_ItemGet(world());
    if (auto* talk = world().Single<TalkBox>()) talk->PlayAllTalk(id, nullptr);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayHint();
    gameObject().SetActive(false);
}
