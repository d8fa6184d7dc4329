#include "Assets/Scripts/RankingList.h"

#include <algorithm>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RankSlot.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/UIManager.h"

// --- hooks ---

void RankingList::Update() {
    if (!PageOpen() || Run(world()).fade.isFading) return;
    const tf::Input* input = world().GetService<tf::Input>();
    if (input && input->GetBackDown() && world().Single<UIManager>()) world().Single<UIManager>()->ChangePageWithFade(UIPage::mainMenu);
}

bool RankingList::PageOpen() const {
    const tf::GameObject* page = gameObject().FindChild("rankingList");
    return page && page->activeInHierarchy();
}

// --- rows ---

tf::GameObject* RankingList::CreatOneSlot(const PlayerData& data, int index, std::string_view slotPrefab, tf::RectTransform* holder) {
    if (!holder) return nullptr;
    tf::GameObject* row = world().Instantiate(slotPrefab, &holder->gameObject());
    if (!row) return nullptr;
    if (auto* rt = row->GetComponent<tf::RectTransform>()) {
        // Rows hang downwards from the holder's top: with slotSize 125, index 2 sits at -250.
        rt->anchoredPosition = {0, -static_cast<float>(index * slotSize)};
        rt->sizeDelta.y = static_cast<float>(slotSize);
    }
    // The holder's vertical anchors meet, so its height is its sizeDelta.
    holder->sizeDelta.y = std::max(holder->sizeDelta.y, static_cast<float>((index + 1) * slotSize));
    if (auto* slot = row->GetComponent<RankSlot>()) slot->UpdateUI(data, index);
    return row;
}

void RankingList::SetScrollPos() {
    const int half = (scrollSize + 1) / 2;
    const int r = Run(world()).ui.nowPlayerRankIndex;
    const int max = Kept(world()).settings.rankingListCountMax;
    int y = 0;
    if (r >= 0 && r <= half) y = 0;
    else if (r <= max - half && r - half > 0) y = slotSize * (r - half);
    else y = slotSize * (max - half + 1);
    // A limit of 0 or less (or a stale index) must not scroll above the first row.
    y = std::max(y, 0);
    if (trs_scroll) trs_scroll->SetLocalPosition({0, static_cast<float>(y)});
}

// --- sequences ---

tf::Sequence RankingList::_UpdateUI() {
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(BGMid::velun_menu);
    tf::GameObject* holder = gameObject().Find("rankingList/Canvas/scroll/Viewport/Content");
    trs_scroll = holder ? holder->GetComponent<tf::RectTransform>() : nullptr;
    if (holder && holder->childCount() > 0) {
        // All at once: the page waits under its cover until the rows are made, and a long
        // list taken one a frame kept it there for many seconds.
        for (int i = 0; i < holder->childCount(); ++i) world().Destroy(*holder->GetChild(i));
        co_await tf::NextFrame{};  // destroys happen at the end of the frame
    }
    if (trs_scroll) trs_scroll->sizeDelta.y = 0;
    // A ranking kept longer than the limit (the limit lowered in the settings panel, or an
    // edited save) shows only the places a run can still take.
    const int rows = std::min(Kept(world()).saves.playerDataList.Count(), std::max(Kept(world()).settings.rankingListCountMax, 0));
    for (int i = 0; i < rows; ++i) CreatOneSlot(Kept(world()).saves.playerDataList[i], i, kSlotPrefab, trs_scroll);
    co_await tf::NextFrame{};
    SetScrollPos();
    Run(world()).ui.nowPlayerRankIndex = 0;
}
