/*
 * Turns a contact of the player's body into a floor change request, handing the game manager the
 * target scene's name together with the arrival point and facing.
 */
#include "Assets/Scripts/Portal.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"

// --- hooks ---

void Portal::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || GameManager::gameState != GameState::play || FadeCanvas::isFading) return;
    const std::string scene(ToText(sceneName));
    tf::Trace::Event("portal", scene);
    if (BGM::Instance) BGM::Instance->PlayElevator();
    if (GameManager::Instance) GameManager::Instance->ChangeMapScene(scene, pos, drt);
}
