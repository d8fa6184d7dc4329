#include "Assets/Scripts/AttentionGlobalTrigger.h"

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"

void AttentionGlobalTrigger::TryOpen(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || GameManager::isExitTriggered) return;
    if (GameManager::gameState != GameState::play || FadeCanvas::isFading) return;
    if (auto* notice = world().Single<AttentionGlobal>()) notice->ShowOrClose(true);
}
