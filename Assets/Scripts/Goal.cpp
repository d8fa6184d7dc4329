#include "Assets/Scripts/Goal.h"

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"

namespace {
constexpr int kWholeTeam = 8;  // every character, ro_m included
}  // namespace

// --- hooks ---

void Goal::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || Run(world()).game.gameState != GameState::play) return;
    // Someone met on the way to the exit counts although their walk has not ended.
    if (auto* player = world().Single<Player>()) player->ReadyTeamEnter(CharaID::ro_m);
    if (auto* game = world().Single<GameManager>()) game->GoEnding(GetEndID(world()));
}

// --- operations ---

int Goal::GetEndID(const tf::World& world) {
    const int n = Run(world).player.list_charaIDinTeam.Count();
    const bool withVa = Player::IncludeThis(world, "va_m");
    if (withVa && n == 2) return 3;
    if (withVa && n < kWholeTeam) return 4;
    if (n != kWholeTeam) return 2;
    return Player::IncludeThisItem(world, ItemID::book) ? 5 : 0;
}
