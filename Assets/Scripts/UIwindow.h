#pragma once
// A pop-up window that unfolds vertically when shown and folds up when closed (the ending's
// title banner, and any window that wants the same motion). The motion runs on real time,
// one step every 0.02 s, so a window unfolds also while the game is paused at time scale 0.
//
// Parts:
//   own object  CanvasGroup: alpha, interactable, blocks touches
//   "content"   RectTransform: the part whose height is animated (anchors kept); give it a
//               RectMask2D so that what it holds is cut while it is low
//   "btn"       any object: the window's controls, shown only once the window is fully open
//
// The fold helpers below are shared with the notice window (AttentionGlobal).
#include <functional>

#include "Platform/Engine.h"

// --- the fold motion, shared by the pop-up windows ---

/// Real seconds between two steps of a fold (50 steps a second).
inline constexpr float kFoldStepSeconds = 0.02f;

/// How the fold of a pop-up window stands.
enum class FoldState { folded, unfolding, open, folding };

/// Steps of a fold that lasts `duringTime` seconds: 50 a second, cut toward zero (none for a
/// zero or negative length).
int CountFoldSteps(float duringTime);
/// The content's height after step `i` (1 .. `steps`) of an unfold (`show`) or a fold, layout
/// units: an unfold grows from (max - min) / steps up to max - min, a fold shrinks from
/// (max - min) * (steps - 1) / steps down to 0. The finish then sets max or min itself.
float FoldHeightAt(float height_min, float height_max, int steps, int i, bool show);
/// The content's height, layout units: its laid-out height below a canvas, else its sizeDelta.
float ReadContentHeight(const tf::RectTransform& content);
/// Sets the content's height, keeping its anchors (also outside a canvas).
void SetContentHeight(tf::RectTransform& content, float height);
/// Alpha and whether the window takes touches; a missing group changes nothing.
void SetWindowGroup(tf::CanvasGroup* group, float alpha, bool touchable);

/// One unfold (`show`) or fold of a pop-up window, for its own sequence to drive, so that
/// every window moves alike, frame for frame:
///
///     FoldMotion fold{...};
///     fold.Begin();
///     while (fold.NextStep()) co_await tf::WaitRealSeconds{kFoldStepSeconds};
///     fold.Finish();
///
/// The steps: one wait after the set-up, one after each height of CountFoldSteps(duringTime),
/// one more to settle. The parts are taken as they stand when the motion is made; a missing
/// one is passed over.
class FoldMotion {
public:
    FoldMotion(tf::CanvasGroup* group, tf::GameObject* controls, float height_min, float height_max,
               float duringTime, bool show, std::function<void(float)> setHeight);
    /// Shown but untouchable, the controls hidden, the content at its starting height.
    void Begin();
    /// Sets the next step's height, if any; false once every wait of the motion is done.
    bool NextStep();
    /// Open: touchable, the controls shown, the content at its full height. Folded: the
    /// content at its folded height, the window clear (and still untouchable).
    void Finish();

private:
    tf::CanvasGroup* group_;
    tf::GameObject* controls_;
    float height_min_, height_max_;
    int steps_;
    bool show_;
    std::function<void(float)> setHeight_;
    int next_ = 0;  ///< the wait that NextStep gives next: 0 after the set-up, 1 .. steps_ after a height
};

// --- the window ---

class UIwindow : public tf::Component {
public:
    // --- scene data ---
    float duringTime = 0.5f;  ///< seconds of the unfold and of the fold
    int height_min = 10;      ///< height of the folded content, layout units

    // --- parts and state ---
    float height_max = 0;                 ///< height of the unfolded content, layout units
    tf::CanvasGroup* CG_self = nullptr;   ///< own object
    tf::RectTransform* RT_self = nullptr; ///< "content"
    tf::GameObject* btn = nullptr;        ///< "btn"

    // --- hooks ---
    /// Finds the parts; the window keeps the look the scene gave it.
    void Awake() override;

    // --- operations ---
    /// Finds the parts again, takes the content's height as the unfolded height, makes the
    /// window clear and untouchable, then unfolds it ("_ShowOrClose", with the hint sound).
    /// A height the window's own motion left (folded, or cut off half way) is not taken: the
    /// last unfolded height stays, so a window shown again after a close opens fully again.
    /// A fold still running is stopped first, so the two never fight over the window.
    void Show();
    /// Folds the window up; it ends clear and untouchable. Stops a running unfold first.
    void Close();

    FoldState state() const { return state_; }

    // --- sequences ---
    /// The fold motion: set-up, one step, the steps of CountFoldSteps(duringTime), one more
    /// step, then the finish (open: touchable with "btn" shown; closed: clear).
    tf::Sequence _ShowOrClose(bool show);

private:
    void FindParts();
    void SetHeight(float height);

    FoldState state_ = FoldState::folded;
    bool heightWritten_ = false;  ///< the motion set the content's height last...
    float writtenHeight_ = 0;     ///< ...to this
};
