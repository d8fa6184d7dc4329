#pragma once
// A control of the settings panel: its release calls the panel operation named by `action`
// on `option`. The panel's own buttons play the confirm sound and show their pressed sprite;
// the opening control stays silent, so nothing gives the hidden panel away.
#include <array>
#include <string>
#include <string_view>

#include "Platform/Engine.h"

class Option;

enum class OptionButtonAction { ShowSelf, HideSelf, SaveSetting, ChangeVersion };

namespace tf {
template <> struct EnumNames<OptionButtonAction> {
    static constexpr std::array<std::string_view, 4> names{"ShowSelf", "HideSelf", "SaveSetting", "ChangeVersion"};
};
}  // namespace tf

class OptionButton : public tf::Component, public tf::PointerHandler {
public:
    OptionButtonAction action = OptionButtonAction::ShowSelf;
    Option* option = nullptr;  ///< the panel it works (scene reference)
    std::string spr_normal;    ///< sprite while raised; empty keeps the image's own
    std::string spr_click;     ///< sprite while pressed; empty keeps the image's own

    void OnEnable() override { ShowSprite(spr_normal); }
    void OnPointerDown(const tf::PointerEvent&) override;
    void OnPointerUp(const tf::PointerEvent&) override;

private:
    void ShowSprite(const std::string& sprite);
};
