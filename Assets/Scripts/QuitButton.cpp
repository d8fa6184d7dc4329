/*
 * Plays the confirm sound on press, provided a BGM instance exists.
 */
#include "Assets/Scripts/QuitButton.h"

#include "Assets/Scripts/BGM.h"

void QuitButton::OnPointerDown(const tf::PointerEvent&) {
    if (BGM::Instance) BGM::Instance->PlayYes();
}
