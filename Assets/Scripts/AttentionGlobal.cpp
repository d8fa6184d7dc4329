#include "Assets/Scripts/AttentionGlobal.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/TimeManager.h"

namespace {
void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// --- hooks ---

void AttentionGlobal::Awake() {
    Instance = this;
    CG_self = GetComponent<tf::CanvasGroup>();
    tf::GameObject* content = gameObject().FindChild("content");
    RT_self = content ? content->GetComponent<tf::RectTransform>() : nullptr;
    btn = gameObject().FindChild("btn");
    if (RT_self) height_max = ReadContentHeight(*RT_self);
    SetWindowGroup(CG_self, 0, false);
}

void AttentionGlobal::OnDisable() { FoldAwayAtOnce(); }

void AttentionGlobal::FoldAwayAtOnce() {
    if (state_ == FoldState::folded) return;
    StopSequence("_ShowOrClose");
    state_ = FoldState::folded;
    SetWindowGroup(CG_self, 0, false);
    TimeManager::SetTimeOn(true, 1);
}

void AttentionGlobal::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AttentionGlobal::Update() {
    if (state_ != FoldState::open || PauseMenu::IsShown()) return;
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input || !input->GetConfirmDown()) return;
    // The key stands for the button, so it sounds like a press of it.
    if (BGM::Instance) BGM::Instance->PlayYes();
    ShowOrClose(false);
}

// --- operations ---

void AttentionGlobal::ShowOrClose(bool show) {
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
    SetWindowGroup(CG_self, 1, false);
    SetActive(btn, false);
    if (show) {
        tf::Trace::Event("notice", "open");
        GameManager::isExitTriggered = true;
        TimeManager::SetTimeOn(false, 0);
        SetHeight(static_cast<float>(height_min));
        if (BGM::Instance) {
            BGM::Instance->PlayWalkSE(false);
            BGM::Instance->PlayHint();
        }
    } else {
        SetHeight(height_max);
    }
    co_await tf::WaitRealSeconds{kFoldStepSeconds};

    const int steps = CountFoldSteps(duringTime);
    for (int i = 1; i <= steps; ++i) {
        SetHeight(FoldHeightAt(static_cast<float>(height_min), height_max, steps, i, show));
        co_await tf::WaitRealSeconds{kFoldStepSeconds};
    }
    co_await tf::WaitRealSeconds{kFoldStepSeconds};

    if (show) {
        SetWindowGroup(CG_self, 1, true);
        SetActive(btn, true);
        SetHeight(height_max);
        state_ = FoldState::open;
    } else {
        SetHeight(static_cast<float>(height_min));
        if (CG_self) CG_self->alpha = 0;
        state_ = FoldState::folded;
        TimeManager::SetTimeOn(true, 1);
        tf::Trace::Event("notice", "close");
    }
}

// --- the close button ---

void AttentionGlobalButton::OnEnable() { ShowSprite(spr_normal); }

void AttentionGlobalButton::OnPointerDown(const tf::PointerEvent&) {
    if (BGM::Instance) BGM::Instance->PlayYes();
    ShowSprite(spr_click);
}

void AttentionGlobalButton::OnPointerUp(const tf::PointerEvent& e) {
    ShowSprite(spr_normal);
    if (!e.dragged && AttentionGlobal::Instance) AttentionGlobal::Instance->ShowOrClose(false);
}

void AttentionGlobalButton::ShowSprite(const std::string& sprite) {
    if (sprite.empty()) return;
    if (auto* image = GetComponent<tf::Image>()) image->sprite = sprite;
}
