/*
 * Animates pop-up windows by changing their content's height in real-time steps. Show and Close
 * replace a running motion with a new _ShowOrClose sequence, which drives one FoldMotion through
 * Begin, repeated NextStep and Finish. Heights are written through SetHeight, which notes the
 * result so that a later Show can tell the motion's leftovers from a fresh layout.
 */
#include "Assets/Scripts/UIwindow.h"

#include "Assets/Scripts/BGM.h"

// --- the fold motion ---

int CountFoldSteps(float duringTime) {
    // The default 0.5 seconds gives 25 steps; a NaN fails the comparison and gives 0.
    const float steps = duringTime * 50;
    return steps > 0 ? static_cast<int>(steps) : 0;
}

float FoldHeightAt(float height_min, float height_max, int steps, int i, bool show) {
    const int start = show ? 0 : steps;
    const int direction = show ? 1 : -1;
    // From 10 to 110 in 25 steps is 4 units a step: an unfold gives 4, 8 and on to 100, a fold 96,
    // 92 and on to 0. The division needs steps above 0; NextStep makes no call otherwise.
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

FoldMotion::FoldMotion(tf::CanvasGroup* group, tf::GameObject* controls, float height_min, float height_max,
                       float duringTime, bool show, std::function<void(float)> setHeight)
    : group_(group),
      controls_(controls),
      height_min_(height_min),
      height_max_(height_max),
      steps_(CountFoldSteps(duringTime)),
      show_(show),
      setHeight_(std::move(setHeight)) {}

void FoldMotion::Begin() {
    // Nothing in it can be touched while it moves.
    SetWindowGroup(group_, 1, false);
    if (controls_) controls_->SetActive(false);
    setHeight_(show_ ? height_min_ : height_max_);
}

bool FoldMotion::NextStep() {
    // With 25 steps next_ passes through 0 to 26, which makes 27 waits; with 0 steps two waits
    // remain.
    if (next_ > steps_ + 1) return false;
    if (next_ >= 1 && next_ <= steps_) setHeight_(FoldHeightAt(height_min_, height_max_, steps_, next_, show_));
    ++next_;
    return true;
}

void FoldMotion::Finish() {
    if (show_) {
        SetWindowGroup(group_, 1, true);
        if (controls_) controls_->SetActive(true);
        setHeight_(height_max_);
    } else {
        setHeight_(height_min_);
        if (group_) group_->alpha = 0;
    }
}

// --- the window ---

void UIwindow::Awake() { FindParts(); }

void UIwindow::Show() {
    FindParts();
    if (RT_self) {
        const float now = ReadContentHeight(*RT_self);
        // After a finished close the reading still equals writtenHeight_, so height_max stays; a
        // different reading means something else resized the content.
        if (!heightWritten_ || now != writtenHeight_) height_max = now;
    }
    SetWindowGroup(CG_self, 0, false);
    StopSequence("_ShowOrClose");
    StartSequence("_ShowOrClose", _ShowOrClose(true));
}

void UIwindow::Close() {
    // A stopped unfold never reaches Finish, so the fold's Begin sets its own starting state: a
    // window closed half way jumps to height_max before shrinking.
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
    // Read back rather than copied from the argument, because Show compares it exactly with a
    // later reading made the same way.
    writtenHeight_ = ReadContentHeight(*RT_self);
}

// --- sequences ---

tf::Sequence UIwindow::_ShowOrClose(bool show) {
    state_ = show ? FoldState::unfolding : FoldState::folding;
    FoldMotion fold{CG_self, btn, static_cast<float>(height_min), height_max, duringTime, show,
                    [this](float height) { SetHeight(height); }};
    fold.Begin();
    if (show && world().Single<BGM>()) world().Single<BGM>()->PlayHint();
    while (fold.NextStep()) co_await tf::WaitRealSeconds{kFoldStepSeconds};
    fold.Finish();
    state_ = show ? FoldState::open : FoldState::folded;
}
