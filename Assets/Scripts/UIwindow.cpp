/*
 * Animates a window's height in real-time steps and keeps its alpha, touch state and button in
 * line with the motion. Show and Close both stop a running _ShowOrClose before they start another,
 * so one sequence at a time writes the height. SetHeight remembers what it last wrote, which lets
 * Show tell a height set elsewhere from one the motion left behind.
 */
#include "Assets/Scripts/UIwindow.h"

#include "Assets/Scripts/BGM.h"

// --- the fold motion ---

int CountFoldSteps(float duringTime) {
    // A length of 0.5 s gives 25 steps. A NaN fails the comparison below and gives 0.
    const float steps = duringTime * 50;
    return steps > 0 ? static_cast<int>(steps) : 0;
}

float FoldHeightAt(float height_min, float height_max, int steps, int i, bool show) {
    const int start = show ? 0 : steps;
    const int direction = show ? 1 : -1;
    // With heights 10 and 110 and 25 steps, each step is worth 4: an unfold gives 4 at step 1 and
    // 100 at step 25, a fold gives 96 and then 0. Zero steps would divide by zero; the loop in
    // _ShowOrClose does not run then.
    return (height_max - height_min) / static_cast<float>(steps) * static_cast<float>(start + i * direction);
}

float ReadContentHeight(const tf::RectTransform& content) {
    return content.screenBox() ? content.rect().height : content.sizeDelta.y;
}

void SetContentHeight(tf::RectTransform& content, float height) {
    // Outside a canvas the rectangle has no laid-out size to adjust from.
    if (content.screenBox()) content.SetSizeWithCurrentAnchors(tf::Axis::Vertical, height);
    else content.sizeDelta.y = height;
}

void SetWindowGroup(tf::CanvasGroup* group, float alpha, bool touchable) {
    if (!group) return;
    group->alpha = alpha;
    group->interactable = touchable;
    group->blocksRaycasts = touchable;
}

// --- the window ---

namespace {
void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void UIwindow::Awake() { FindParts(); }

void UIwindow::Show() {
    FindParts();
    if (RT_self) {
        const float now = ReadContentHeight(*RT_self);
        if (!heightWritten_ || now != writtenHeight_) height_max = now;
    }
    SetWindowGroup(CG_self, 0, false);
    StopSequence("_ShowOrClose");
    StartSequence("_ShowOrClose", _ShowOrClose(true));
}

void UIwindow::Close() {
    StopSequence("_ShowOrClose");
    StartSequence("_ShowOrClose", _ShowOrClose(false));
}

void UIwindow::FindParts() {
    CG_self = GetComponent<tf::CanvasGroup>();
    tf::GameObject* content = gameObject().FindChild("content");
    RT_self = content ? content->GetComponent<tf::RectTransform>() : nullptr;
    btn = gameObject().FindChild("btn");
}

void UIwindow::SetHeight(float height) {
    if (!RT_self) return;
    SetContentHeight(*RT_self, height);
    heightWritten_ = true;
    // Read back instead of copied from height, so Show compares two values obtained the same way.
    writtenHeight_ = ReadContentHeight(*RT_self);
}

// --- sequences ---

tf::Sequence UIwindow::_ShowOrClose(bool show) {
    state_ = show ? FoldState::unfolding : FoldState::folding;
    // Nothing in it can be touched while it moves.
    SetWindowGroup(CG_self, 1, false);
    SetActive(btn, false);
    if (show) {
        SetHeight(static_cast<float>(height_min));
        if (BGM::Instance) BGM::Instance->PlayHint();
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
        // The last step ends at height_max - height_min, so the full height is set here.
        SetHeight(height_max);
        state_ = FoldState::open;
    } else {
        SetHeight(static_cast<float>(height_min));
        if (CG_self) CG_self->alpha = 0;
        state_ = FoldState::folded;
    }
}
