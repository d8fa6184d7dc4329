#pragma once
// The ranking page: one row per ranking entry within rankingListCountMax, best
// first, made from the resource "Prefab/rankSlot" below the scroll view's content holder, all
// in one frame; the view then scrolls so that the entry just made
// (nowPlayerRankIndex) sits in the middle of the visible rows, and its row shows
// the marker. Escape or a pad's B goes back to the main
// page. Sits on the UI manager's object.
//
// The content holder "rankingList/Canvas/scroll/Viewport/Content" is anchored at the top of
// its viewport (both vertical anchors at 1, pivot at its top edge): its height is the rows'
// and a local position of (0, y) shows the list from y layout units down.
#include <string_view>

#include "Codec/SaveRecords.h"
#include "Platform/Engine.h"

class RankingList : public tf::Component {
public:
    static constexpr std::string_view kSlotPrefab = "Prefab/rankSlot";

    tf::RectTransform* trs_scroll = nullptr;  ///< the content holder; found by _UpdateUI
    int slotSize = 125;   ///< layout units: height of one row (scene data)
    int scrollSize = 7;   ///< rows visible at once (scene data)

    // --- hooks ---
    /// Escape or a pad's B on the open page (and no fade running) goes to the main page.
    void Update() override;

    // --- operations ---
    /// Makes one row from `slotPrefab` below `holder`, `index` rows from its top, grows the
    /// holder to hold it and fills it with `data`. Null when the row resource is missing.
    tf::GameObject* CreatOneSlot(const PlayerData& data, int index, std::string_view slotPrefab, tf::RectTransform* holder);
    /// Moves the holder so the row of nowPlayerRankIndex is in the middle of the
    /// visible rows: the top for ranks 0 to (scrollSize + 1) / 2, the end for the last ranks
    /// (the scroll view holds a position past the end at the last rows). Never above the top.
    void SetScrollPos();

    // --- sequences ---
    /// The page's update sequence: menu music, the old rows removed, then in the next frame
    /// the rows of the places within the limit made, and in the frame after the scroll
    /// position set and the highlight index cleared.
    tf::Sequence _UpdateUI();

private:
    bool PageOpen() const;
};
