#include "Assets/Scripts/OptionButton.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/Option.h"

void OptionButton::OnPointerDown(const tf::PointerEvent&) {
    if (action == OptionButtonAction::ShowSelf) return;
    if (BGM::Instance) BGM::Instance->PlayYes();
    ShowSprite(spr_click);
}

void OptionButton::OnPointerUp(const tf::PointerEvent& e) {
    ShowSprite(spr_normal);
    if (!option || e.dragged) return;
    switch (action) {
        case OptionButtonAction::ShowSelf: option->Btn_ShowSelf(); break;
        case OptionButtonAction::HideSelf: option->Btn_HideSelf(); break;
        case OptionButtonAction::SaveSetting: option->Btn_SaveSetting(); break;
        case OptionButtonAction::ChangeVersion: option->Btn_ChangeVersion(); break;
    }
}

void OptionButton::ShowSprite(const std::string& sprite) {
    if (sprite.empty()) return;
    if (auto* image = GetComponent<tf::Image>()) image->sprite = sprite;
}
