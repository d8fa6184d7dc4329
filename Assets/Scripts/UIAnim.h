#pragma once
// A decoration of the interface that moves on a sine wave, one phase step per fixed step, so
// it stands still while the game is paused:
//   alpha  its widget group pulses: alpha sin(phase) + 0.5, kept within 0 .. 1 (fully shown for
//          a third of the cycle, fully hidden for a third)
//   move   it sways about its rest position by `dis` times sin(phase) along x and y
//   spin   nothing moves
//
// Parts: own object's CanvasGroup (alpha motion); its RectTransform, or its own local position
// outside the interface (move motion).
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class UIAnim : public tf::Component {
public:
    /// The phase goes back to 0 at the step where it would pass this (2π as a float).
    static constexpr float kFullTurn = 6.2831855f;

    // --- scene data ---
    UIAnimType uIAnimType = UIAnimType::alpha;
    float speed = 0.1f;   ///< radians of phase per fixed step
    tf::Vector2 dis{};    ///< sway amplitude along x and y, layout units

    // --- state and parts ---
    tf::Vector2 pos_center{};     ///< rest position, local coordinates
    tf::CanvasGroup* CG = nullptr; ///< own object's widget group

    // --- hooks ---
    /// Takes the widget group and the widget's current local position as its rest position.
    void Awake() override;
    /// The phase advances by `speed`, then the motion of `uIAnimType` is applied.
    void FixedUpdate() override;

    // --- operations ---
    /// The phase, radians, 0 .. kFullTurn.
    float time() const { return _time; }
    /// Sets the phase; any value above kFullTurn becomes 0.
    void set_time(float value) { _time = value > kFullTurn ? 0 : value; }
    /// A new rest position for the sway, local coordinates.
    void Set_pos_center(tf::Vector2 pos) { pos_center = pos; }

private:
    tf::Vector2 LocalPosition() const;
    void SetLocalPosition(tf::Vector2 pos);

    float _time = 0;
};
