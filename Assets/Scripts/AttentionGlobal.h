#pragma once
// The notice window of the play interface: one for the whole game, opened once per run by a
// notice area of a floor (AttentionGlobalTrigger). It unfolds like a pop-up window (UIwindow)
// on real time while the game stands still: opening switches the countdown off at time scale
// 0, closing switches it on at time scale 1. Its button (AttentionGlobalButton) or the confirm
// key (Space, Return, a pad's A) closes it once it is fully open.
//
// Parts, as for UIwindow:
//   own object  CanvasGroup: alpha, interactable, blocks touches (a full-screen image on it
//               keeps presses off the play interface while the notice is open)
//   "content"   RectTransform: the panel whose height is animated
//   "btn"       any object: the controls, shown only once the notice is fully open
//
// Trace: "notice open" when it starts to unfold, "notice close" when it has folded up and the
// game goes on.
#include "Assets/Scripts/SpriteButton.h"
#include "Assets/Scripts/UIwindow.h"
#include "Platform/Engine.h"

class AttentionGlobal : public tf::Component {
public:
    // --- scene data ---
    float duringTime = 0.5f;  ///< seconds of the unfold and of the fold
    int height_min = 10;      ///< height of the folded content, layout units

    // --- parts ---
    float height_max = 0;                 ///< the content's laid-out height, read once on creation
    tf::CanvasGroup* CG_self = nullptr;   ///< own object
    tf::RectTransform* RT_self = nullptr; ///< "content"
    tf::GameObject* btn = nullptr;        ///< "btn"

    // --- hooks ---
    /// Finds the parts, reads the content's height and folds the notice
    /// away: clear and untouchable.
    void Awake() override;
    /// A notice taken away while shown (its motion ends with it) leaves the game going again
    /// and is folded away, so nothing waits for a close that cannot come.
    void OnDisable() override;
    /// Once the notice is fully open, the confirm key closes it as its button does.
    void Update() override;

    // --- operations ---
    /// true: opens the notice ("_ShowOrClose"): the run's isExitTriggered is set, the game
    /// pauses, the footsteps stop and the hint sounds; nothing while it is unfolding or open.
    /// false: folds it up and lets the game go on at its end; nothing while it is folded or
    /// folding already. The motion running is stopped first.
    void ShowOrClose(bool show);
    /// Folds the notice away at once, its motion stopped, and lets the game go on (leaving
    /// the run from the pause panel while it is shown); nothing while folded.
    void FoldAwayAtOnce();
    /// True from the start of the unfold to the end of the fold: presses and the confirm key
    /// are the notice's then, and the game stands still.
    static bool IsShown(const tf::World& world) {
        const AttentionGlobal* notice = world.Single<AttentionGlobal>();
        return notice && notice->state_ != FoldState::folded;
    }
    FoldState state() const { return state_; }

    // --- sequences ---
    /// The fold motion of UIwindow with the notice's own set-up and finish.
    tf::Sequence _ShowOrClose(bool show);

private:
    void SetHeight(float height);

    FoldState state_ = FoldState::folded;
};

/// The notice's close button, a SpriteButton: a click closes the notice. Presses arrive only
/// while the notice is fully open.
class AttentionGlobalButton : public SpriteButton {
protected:
    void OnClick() override;
};
