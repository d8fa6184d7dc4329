/*
 * Turns the player's trigger contact into one request to GameManager for a floor switch, with the
 * elevator sound started just before it.
 */
#include "Assets/Scripts/Portal.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"

// --- hooks ---

void Portal::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || Run(world()).game.gameState != GameState::play || Run(world()).fade.isFading) return;
    const std::string scene(ToText(sceneName));
    tf::Trace::Event("portal", scene);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayElevator();
    // The scene name goes as text, the form the trace uses too.
    if (auto* game = world().Single<GameManager>()) game->ChangeMapScene(scene, pos, drt);
}
