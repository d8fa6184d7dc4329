#pragma once
// One row of the ranking page, on each row made from the resource "Prefab/rankSlot": the rank,
// the player's name, the result ("3人45s获得书") and when the entry was made; a marker shows
// on the row of the entry just made.
#include "Codec/SaveRecords.h"
#include "Platform/Engine.h"

class RankSlot : public tf::Component {
public:
    // --- the row's widgets (set in the row resource; null ones are left alone) ---
    tf::Text* rank = nullptr;
    tf::Text* playerID = nullptr;
    tf::Text* score = nullptr;
    tf::Text* time = nullptr;
    tf::Graphic* thisIsYou = nullptr;  ///< enabled on the row of nowPlayerRankIndex

    /// Fills the row with entry `data` at 0-based `index` of the ranking.
    void UpdateUI(const PlayerData& data, int index);
};
