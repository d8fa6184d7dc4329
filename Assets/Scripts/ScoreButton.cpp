#include "Assets/Scripts/ScoreButton.h"

#include "Assets/Scripts/ScoreShow.h"
#include "Assets/Scripts/UIManager.h"

void ScoreButton::OnClick() {
    // The score page sits on the UI manager's object.
    ScoreShow* page = world().Single<UIManager>() ? world().Single<UIManager>()->gameObject().GetComponent<ScoreShow>() : nullptr;
    if (!page) return;
    if (action == ScoreButtonAction::CheckPlayerIDAndSave) page->Btn_CheckPlayerIDAndSave();
    else page->Btn_HideAttention();
}
