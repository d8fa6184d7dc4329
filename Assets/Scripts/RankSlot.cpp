/*
 * Writes one ranking entry into the row's widgets, skipping null ones.
 */
#include "Assets/Scripts/RankSlot.h"

#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/UIManager.h"

void RankSlot::UpdateUI(const PlayerData& data, int index) {
    if (rank) rank->text = std::to_string(index + 1);
    if (playerID) playerID->text = data.playerID;
    if (score)
        score->text = std::to_string(data.charaNum) + "人" + std::to_string(data.costTime) + "s" +
                      (data.hasBook ? "获得书" : "未获得关键道具");
    if (time) time->text = data.worldTime;
    // nowPlayerRankIndex counts from 1: index 2 is marked when it holds 3, and 0 marks no row.
    if (thisIsYou) thisIsYou->SetEnabled(index + 1 == Run(world()).ui.nowPlayerRankIndex);
}
