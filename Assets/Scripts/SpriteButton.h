#pragma once
// The thin base of the game's push buttons: the sprites show the button raised and pressed, a
// press plays the confirm sound, and the release of that press clicks it, wherever the pointer
// is then, unless the press was a drag (a thumb that slid off does not press it).
#include <string>

#include "Platform/Engine.h"

class SpriteButton : public tf::Component, public tf::PointerHandler {
public:
    std::string spr_normal;  ///< sprite while raised; empty keeps the image's own
    std::string spr_click;   ///< sprite while pressed; empty keeps the image's own

    // --- hooks ---
    /// Shows the raised sprite.
    void OnEnable() override;
    /// The confirm sound and the pressed sprite, unless the button is silent.
    void OnPointerDown(const tf::PointerEvent&) override;
    /// The raised sprite; then OnClick, unless the press was a drag.
    void OnPointerUp(const tf::PointerEvent&) override;

protected:
    /// What the button does when clicked.
    virtual void OnClick() = 0;
    /// A silent button neither sounds nor shows its pressed sprite while held.
    virtual bool IsSilent() const { return false; }

private:
    void ShowSprite(const std::string& sprite);
};
