/*
 * Swaps the button's sprite on press and release, and passes an undragged release to the
 * subclass's OnClick.
 */
#include "Assets/Scripts/SpriteButton.h"

#include "Assets/Scripts/BGM.h"

void SpriteButton::OnEnable() { ShowSprite(spr_normal); }

void SpriteButton::OnPointerDown(const tf::PointerEvent&) {
    // Silence stops only the press feedback; the release still clicks.
    if (IsSilent()) return;
    if (auto* bgm = world().Single<BGM>()) bgm->PlayYes();
    ShowSprite(spr_click);
}

void SpriteButton::OnPointerUp(const tf::PointerEvent& e) {
    ShowSprite(spr_normal);
    if (!e.dragged) OnClick();
}

void SpriteButton::ShowSprite(const std::string& sprite) {
    if (sprite.empty()) return;
    if (auto* image = GetComponent<tf::Image>()) image->sprite = sprite;
}
