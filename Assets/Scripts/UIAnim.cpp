/*
 * Each fixed step advances the phase and turns its sine into either the group's alpha or an offset
 * from the rest position Awake captured.
 */
#include "Assets/Scripts/UIAnim.h"

#include <algorithm>
#include <cmath>

// --- hooks ---

void UIAnim::Awake() {
    CG = GetComponent<tf::CanvasGroup>();
    pos_center = LocalPosition();
}

void UIAnim::FixedUpdate() {
    set_time(_time + speed);
    const float wave = std::sin(_time);
    switch (uIAnimType) {
        case UIAnimType::alpha:
            // A sine of -0.5 or less gives alpha 0, and 0.5 or more gives 1.
            if (CG) CG->alpha = std::clamp(wave + 0.5f, 0.0f, 1.0f);
            break;
        case UIAnimType::move:
            // Measured from pos_center, not from the current position, so offsets never add up.
            SetLocalPosition({pos_center.x + dis.x * wave, pos_center.y + dis.y * wave});
            break;
        case UIAnimType::spin:
            break;
    }
}

// --- position ---

tf::Vector2 UIAnim::LocalPosition() const {
    if (const auto* rt = GetComponent<tf::RectTransform>()) return rt->localPosition();
    return gameObject().localPosition().xy();
}

void UIAnim::SetLocalPosition(tf::Vector2 pos) {
    if (auto* rt = GetComponent<tf::RectTransform>()) rt->SetLocalPosition(pos);
    else gameObject().SetLocalPosition({pos.x, pos.y, 0});
}
