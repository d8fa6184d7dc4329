#pragma once
// The menu's push button (a SpriteButton). Its kind (`btnType`) names what a click does.
#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/SpriteButton.h"

class Button : public SpriteButton {
public:
    ButtonType btnType = ButtonType::startNewGame;

    /// What a click of this button does, by its kind.
    void Act();

protected:
    void OnClick() override { Act(); }
};
