#pragma once
// The main page's 退出: a press plays the confirm sound, its release ends the application.
// Desktop players expect to leave from the menu; a run is left through the exit-game button.
#include "Platform/Engine.h"

class QuitButton : public tf::Component, public tf::PointerHandler {
public:
    void OnPointerDown(const tf::PointerEvent&) override;
    void OnPointerUp(const tf::PointerEvent& e) override {
        if (!e.dragged) world().RequestQuit();
    }
};
