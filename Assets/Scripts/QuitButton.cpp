/*
 * Sounds the press only; quitting waits for an undragged release.
 */
#include "Assets/Scripts/QuitButton.h"

#include "Assets/Scripts/BGM.h"

void QuitButton::OnPointerDown(const tf::PointerEvent&) {
    if (auto* bgm = world().Single<BGM>()) bgm->PlayYes();
}
