#include "Assets/Scripts/Goal.h"

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Player.h"

namespace {
constexpr int kWholeTeam = 8;  // every character, ro_m included
}  // namespace

// --- hooks ---

void Goal::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || GameManager::gameState != GameState::play) return;
    // Someone met on the way to the exit counts although their walk has not ended.
    if (auto* player = world().Single<Player>()) player->ReadyTeamEnter(CharaID::ro_m);
    if (auto* game = world().Single<GameManager>()) game->GoEnding(GetEndID());
}

// --- operations ---

int Goal::GetEndID() {
    const int n = Player::list_charaIDinTeam.Count();
    const bool withVa = Player::IncludeThis("va_m");
    if (withVa && n == 2) return 3;
    if (withVa && n < kWholeTeam) return 4;
    if (n != kWholeTeam) return 2;
    return Player::IncludeThisItem(ItemID::book) ? 5 : 0;
}
