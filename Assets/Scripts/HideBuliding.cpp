/*
 * Switches one child object on and off: GetComponent picks it at creation, and Restart and both
 * trigger hooks then go through SetCover.
 */
#include "Assets/Scripts/HideBuliding.h"

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"

namespace {
// Outside play both hooks do nothing, so the cover keeps its last setting.
bool PlayerInPlay(const tf::World& world, const tf::Trigger& other) {
    return other.CompareTag("Player") && Run(world).game.gameState == GameState::play;
}
}  // namespace

// --- participant ---

void HideBuliding::GetComponent() { building = gameObject().childCount() > 0 ? gameObject().GetChild(0) : nullptr; }

void HideBuliding::Restart() { SetCover(!inStartPos); }

// --- hooks ---

void HideBuliding::OnTriggerEnter(const tf::Trigger& other) {
    if (PlayerInPlay(world(), other)) SetCover(false);
}

void HideBuliding::OnTriggerExit(const tf::Trigger& other) {
    if (PlayerInPlay(world(), other)) SetCover(true);
}

void HideBuliding::SetCover(bool on) {
    // An object without children has no cover, so nothing is switched or traced.
    if (!building) return;
    building->SetActive(on);
    tf::Trace::Event("cover", gameObject().name() + (on ? " show" : " hide"));
}
