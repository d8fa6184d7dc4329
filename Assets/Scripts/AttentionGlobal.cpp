/*
 * Runs the notice through a cycle of folded, unfolding, open and folding. ShowOrClose picks a
 * direction, the "_ShowOrClose" sequence steps a FoldMotion on real time, and state_ tells the
 * other methods what is allowed meanwhile. Game time is held as an unfold begins and released only
 * where a fold finishes or FoldAwayAtOnce cuts the cycle short, so an opened notice has to reach
 * one of those two ends.
 */
#include "Assets/Scripts/AttentionGlobal.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TimeManager.h"

// --- hooks ---

void AttentionGlobal::Awake() {
    CG_self = GetComponent<tf::CanvasGroup>();
    tf::GameObject* content = gameObject().FindChild("content");
    RT_self = content ? content->GetComponent<tf::RectTransform>() : nullptr;
    btn = gameObject().FindChild("btn");
    if (RT_self) height_max = ReadContentHeight(*RT_self);
    SetWindowGroup(CG_self, 0, false);
}

void AttentionGlobal::OnDisable() { FoldAwayAtOnce(); }

void AttentionGlobal::FoldAwayAtOnce() {
    // This test also keeps the disabling of a notice that is not shown from switching the
    // countdown on and resetting the time scale.
    if (state_ == FoldState::folded) return;
    StopSequence("_ShowOrClose");
    state_ = FoldState::folded;
    SetWindowGroup(CG_self, 0, false);
    TimeManager::SetTimeOn(world(), true, TimeManager::kTimeNormal);
}

void AttentionGlobal::Update() {
    // Without the pause test, a confirm press made while the pause menu is up would also close the
    // notice.
    if (state_ != FoldState::open || PauseMenu::IsShown(world())) return;
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input || !input->GetConfirmDown()) return;
    // The key stands for the button, so it sounds like a press of it.
    if (auto* bgm = world().Single<BGM>()) bgm->PlayYes();
    ShowOrClose(false);
}

// --- operations ---

void AttentionGlobal::ShowOrClose(bool show) {
    // Compares the wanted direction with the one already taken. A close during the unfold gets
    // through: shownAlready is true and show is false, so the running motion is replaced by a
    // fold.
    const bool shownAlready = state_ == FoldState::unfolding || state_ == FoldState::open;
    if (show == shownAlready) return;
    StopSequence("_ShowOrClose");
    StartSequence("_ShowOrClose", _ShowOrClose(show));
}

void AttentionGlobal::SetHeight(float height) {
    if (RT_self) SetContentHeight(*RT_self, height);
}

// --- sequences ---

tf::Sequence AttentionGlobal::_ShowOrClose(bool show) {
    state_ = show ? FoldState::unfolding : FoldState::folding;
    FoldMotion fold{CG_self, btn, static_cast<float>(height_min), height_max, duringTime, show,
                    [this](float height) { SetHeight(height); }};
    fold.Begin();
    if (show) {
        tf::Trace::Event("notice", "open");
        Run(world()).game.isExitTriggered = true;
        TimeManager::SetTimeOn(world(), false, TimeManager::kTimeStill);
        if (world().Single<BGM>()) {
            world().Single<BGM>()->PlayWalkSE(false);
            world().Single<BGM>()->PlayHint();
        }
    }
    while (fold.NextStep()) co_await tf::WaitRealSeconds{kFoldStepSeconds};
    fold.Finish();
    state_ = show ? FoldState::open : FoldState::folded;
    if (!show) {
        TimeManager::SetTimeOn(world(), true, TimeManager::kTimeNormal);
        tf::Trace::Event("notice", "close");
    }
}

// --- the close button ---

void AttentionGlobalButton::OnClick() {
    if (auto* notice = world().Single<AttentionGlobal>()) notice->ShowOrClose(false);
}
