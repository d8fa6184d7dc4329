#include "Assets/Scripts/TalkTrigger.h"

#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"

// --- hooks ---

void TalkTrigger::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player")) return;
    const std::string talk = ChooseTalk();
    if (!talk.empty() && world().Single<TalkBox>()) world().Single<TalkBox>()->PlayAllTalk(talk, nullptr);
}

// --- operations ---

std::string TalkTrigger::ChooseTalk() {
    if (list_talkDataID.empty()) return {};
    if (!itemID_return.empty() && Run(world()).player.itemList.Contains(itemID_return)) return {};
    // The last listed character in the team wins; with nobody listed there, the last choice stays.
    for (size_t i = 0; i < list_talkCharaID.size(); ++i)
        if (Player::IncludeThis(world(), ToText(list_talkCharaID[i]))) times = static_cast<int>(i);
    return list_talkDataID + std::to_string(times);
}
