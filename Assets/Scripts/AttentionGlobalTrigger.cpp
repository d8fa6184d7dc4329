/*
 * Filters trigger contacts by tag, run mark, game state and fade before opening the notice; a
 * contact refused now is tried again on the next stay event.
 */
#include "Assets/Scripts/AttentionGlobalTrigger.h"

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"

void AttentionGlobalTrigger::TryOpen(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || Run(world()).game.isExitTriggered) return;
    if (Run(world()).game.gameState != GameState::play || Run(world()).fade.isFading) return;
    if (auto* notice = world().Single<AttentionGlobal>()) notice->ShowOrClose(true);
}
