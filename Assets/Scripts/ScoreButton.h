#pragma once
// A push button of the score page. A press plays the confirm sound; its release calls the
// score page's operation named by `action` (the page's confirm, or closing its warning box).
#include <array>
#include <string>
#include <string_view>

#include "Platform/Engine.h"

enum class ScoreButtonAction { CheckPlayerIDAndSave, HideAttention };

namespace tf {
template <> struct EnumNames<ScoreButtonAction> {
    static constexpr std::array<std::string_view, 2> names{"CheckPlayerIDAndSave", "HideAttention"};
};
}  // namespace tf

class ScoreButton : public tf::Component, public tf::PointerHandler {
public:
    ScoreButtonAction action = ScoreButtonAction::CheckPlayerIDAndSave;
    std::string spr_normal;  ///< sprite while raised; empty keeps the image's own
    std::string spr_click;   ///< sprite while pressed; empty keeps the image's own

    void OnEnable() override { ShowSprite(spr_normal); }
    void OnPointerDown(const tf::PointerEvent&) override;
    void OnPointerUp(const tf::PointerEvent&) override;

private:
    void ShowSprite(const std::string& sprite);
};
