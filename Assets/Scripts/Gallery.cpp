/*
 * Keeps the gallery page in step with the saved endings and handles leaving it. _UpdateUI passes
 * each slot its unlocked flag, and the slots do their own drawing and tap handling. Update leaves
 * the page only while it is open and no fade runs, so a second press cannot start another page
 * change mid-fade.
 */
#include "Assets/Scripts/Gallery.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EndingSlot.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/UIManager.h"

void Gallery::Update() {
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input || !input->GetBackDown() || Run(world()).fade.isFading || !PageOpen()) return;
    if (auto* ui = world().Single<UIManager>()) ui->ChangePageWithFade(UIPage::mainMenu);
}

bool Gallery::PageOpen() const {
    const tf::GameObject* page = gameObject().FindChild("gallery");
    return page && page->activeInHierarchy();
}

tf::Sequence Gallery::_UpdateUI() {
    const tf::GameObject* slots = gameObject().Find("gallery/Slots");
    const std::vector<EndingSlot*> list = slots ? slots->GetComponentsInChildren<EndingSlot>() : std::vector<EndingSlot*>{};
    // The list position serves as the ending id here, while a tap uses the slot's sibling index,
    // so the slots must be consecutive siblings starting at 0.
    for (size_t i = 0; i < list.size(); ++i) list[i]->UpdateUI(Kept(world()).saves.saveEndings.Contains(static_cast<int32_t>(i)));
    co_await tf::NextFrame{};
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(BGMid::velun_menu);
}
