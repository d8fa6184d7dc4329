#pragma once
// The profile bar's cheat button: its release switches cheat mode on (GameManager::Cheat, which
// plays the confirmation sound itself). Its images darken while it is held down.
#include "Platform/Engine.h"

class CheatButton : public tf::Component, public tf::PointerHandler {
public:
    void OnPointerDown(const tf::PointerEvent&) override;
    void OnPointerUp(const tf::PointerEvent&) override;

private:
    void Tint(float shade);
};
