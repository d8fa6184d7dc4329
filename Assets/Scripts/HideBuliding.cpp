/*
 * Trigger events and the restart both end in SetCover, which switches the cover and traces the
 * change.
 */
#include "Assets/Scripts/HideBuliding.h"

#include "Assets/Scripts/GameManager.h"

namespace {
bool PlayerInPlay(const tf::Trigger& other) { return other.CompareTag("Player") && GameManager::gameState == GameState::play; }
}  // namespace

// --- participant ---

void HideBuliding::GetComponent() { building = gameObject().childCount() > 0 ? gameObject().GetChild(0) : nullptr; }

// Set outright, because trigger events outside play are ignored and the cover may still be as the
// last run left it.
void HideBuliding::Restart() { SetCover(!inStartPos); }

// --- hooks ---

void HideBuliding::OnTriggerEnter(const tf::Trigger& other) {
    if (PlayerInPlay(other)) SetCover(false);
}

void HideBuliding::OnTriggerExit(const tf::Trigger& other) {
    if (PlayerInPlay(other)) SetCover(true);
}

void HideBuliding::SetCover(bool on) {
    // Without a child there is no cover, so nothing is switched or traced.
    if (!building) return;
    building->SetActive(on);
    tf::Trace::Event("cover", gameObject().name() + (on ? " show" : " hide"));
}
