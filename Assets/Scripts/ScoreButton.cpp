#include "Assets/Scripts/ScoreButton.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/ScoreShow.h"
#include "Assets/Scripts/UIManager.h"

void ScoreButton::OnPointerDown(const tf::PointerEvent&) {
    if (BGM::Instance) BGM::Instance->PlayYes();
    ShowSprite(spr_click);
}

void ScoreButton::OnPointerUp(const tf::PointerEvent& e) {
    ShowSprite(spr_normal);
    if (e.dragged) return;
    // The score page sits on the UI manager's object.
    ScoreShow* page = UIManager::Instance ? UIManager::Instance->gameObject().GetComponent<ScoreShow>() : nullptr;
    if (!page) return;
    if (action == ScoreButtonAction::CheckPlayerIDAndSave) page->Btn_CheckPlayerIDAndSave();
    else page->Btn_HideAttention();
}

void ScoreButton::ShowSprite(const std::string& sprite) {
    if (sprite.empty()) return;
    if (auto* image = GetComponent<tf::Image>()) image->sprite = sprite;
}
