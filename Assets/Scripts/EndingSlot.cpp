/*
 * Ties one gallery picture to one ending. Awake fixes the ending id and finds the widgets,
 * UpdateUI records whether the ending is unlocked and redraws, and a tap checks that record before
 * asking GameManager to open the ending. Taps do nothing until UpdateUI(true) has run, since
 * isEnable starts false.
 */
#include "Assets/Scripts/EndingSlot.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EndingShow.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Settings.h"

void EndingSlot::Awake() {
    index = gameObject().GetSiblingIndex();
    txt_title = gameObject().GetComponentInChildren<tf::Text>(true);
    const tf::GameObject* cg = gameObject().FindChild("CG");
    CG = cg ? cg->GetComponent<tf::Image>() : nullptr;
}

void EndingSlot::UpdateUI(bool enable) {
    isEnable = enable;
    const auto& texts = Kept(world()).endings.list_endingTexts;
    if (txt_title) {
        // A slot beyond the ending texts shows no title rather than another ending's.
        const bool known = index >= 0 && index < static_cast<int>(texts.size());
        // With five texts, an unlocked slot 4 reads "End" plus its title, while slot 5 reads just
        // "End".
        txt_title->text = enable ? "End" + (known ? texts[static_cast<size_t>(index)].title : std::string()) : Settings::disable_title;
    }
    if (CG) CG->color = enable ? tf::Color{1, 1, 1, 1} : tf::Color{0, 0, 0, 1};
    if (tf::GameObject* lock = gameObject().FindChild("lock")) lock->SetActive(!enable);
}

void EndingSlot::OnPointerClick(const tf::PointerEvent&) {
    if (!isEnable) return;
    if (auto* bgm = world().Single<BGM>()) bgm->PlayYes();
    if (auto* game = world().Single<GameManager>()) game->GoEnding(index);
}
