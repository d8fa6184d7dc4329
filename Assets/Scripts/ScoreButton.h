#pragma once
// A push button of the score page (a SpriteButton): a click calls the score page's operation named by `action` (the page's confirm, or closing its warning box).
#include <array>
#include <string_view>

#include "Assets/Scripts/SpriteButton.h"

enum class ScoreButtonAction { CheckPlayerIDAndSave, HideAttention };

namespace tf {
template <> struct EnumNames<ScoreButtonAction> {
    static constexpr std::array<std::string_view, 2> names{"CheckPlayerIDAndSave", "HideAttention"};
};
}  // namespace tf

class ScoreButton : public SpriteButton {
public:
    ScoreButtonAction action = ScoreButtonAction::CheckPlayerIDAndSave;

protected:
    void OnClick() override;
};
