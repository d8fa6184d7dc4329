#pragma once
// The menu's push button. Its kind (`btnType`) names what a release does; the sprites show
// it raised and pressed. A press plays the confirm sound; the release of that press acts,
// wherever the pointer is then, unless the press was a drag (a thumb that slid off does not
// press it).
#include <string>

#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class Button : public tf::Component, public tf::PointerHandler {
public:
    ButtonType btnType = ButtonType::startNewGame;
    std::string spr_normal;  ///< sprite while raised; empty keeps the image's own
    std::string spr_click;   ///< sprite while pressed; empty keeps the image's own

    // --- hooks ---
    void OnEnable() override;
    void OnPointerDown(const tf::PointerEvent&) override;
    void OnPointerUp(const tf::PointerEvent&) override;

    /// What a release of this button does, by its kind.
    void Act();

private:
    void ShowSprite(const std::string& sprite);
};
