#include "Assets/Scripts/CheatButton.h"

#include "Assets/Scripts/GameManager.h"

void CheatButton::OnPointerDown(const tf::PointerEvent&) { Tint(0.7f); }

void CheatButton::OnPointerUp(const tf::PointerEvent& e) {
    Tint(1);
    if (!e.dragged && world().Single<GameManager>()) world().Single<GameManager>()->Cheat();
}

void CheatButton::Tint(float shade) {
    // The button and its icon together, so that the whole button reads as held down.
    for (tf::Image* image : gameObject().GetComponentsInChildren<tf::Image>()) image->color = {shade, shade, shade, image->color.a};
}
