#pragma once
// A control of the settings panel: its release calls the panel operation named by `action`
// on `option`. The panel's own buttons play the confirm sound and show their pressed sprite;
// the opening control stays silent, so nothing gives the hidden panel away.
#include <array>
#include <string_view>

#include "Assets/Scripts/SpriteButton.h"

class Option;

enum class OptionButtonAction { ShowSelf, HideSelf, SaveSetting, ChangeVersion };

namespace tf {
template <> struct EnumNames<OptionButtonAction> {
    static constexpr std::array<std::string_view, 4> names{"ShowSelf", "HideSelf", "SaveSetting", "ChangeVersion"};
};
}  // namespace tf

class OptionButton : public SpriteButton {
public:
    OptionButtonAction action = OptionButtonAction::ShowSelf;
    Option* option = nullptr;  ///< the panel it works (scene reference)

protected:
    void OnClick() override;
    bool IsSilent() const override { return action == OptionButtonAction::ShowSelf; }
};
