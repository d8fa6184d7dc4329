#pragma once
// The run's countdown. It starts at time_all seconds, ticks once per displayed second
// of play, takes a bonus of time_add_partner seconds for each rescued character with
// a short "+20" show, turns red, grows and beeps below dangerTime, and ends the run as lost at
// zero. It also counts the seconds the run has used and owns the switch that pauses the
// countdown together with the engine's time scale.
//
// Widgets, all optional (a missing one is simply not drawn):
//   "Time"      Text and RectTransform: the number; its object's scale grows
//   "addTime"   CanvasGroup and Text: the "+20" label
//   "warnning"  any object: a decoration shown while the warning is on
//   own object  AudioSource: the warning beep (its clip is scene data)
#include <string>

#include "Assets/Scripts/InitializationBaseClass.h"
#include "Assets/Scripts/RunState.h"
#include "Platform/Engine.h"

class TimeManager : public InitializationBaseClass {
public:
    // The run's fields of this class live in the world's RunState (Run(world()).time, state() here).

    // --- scene data ---
    int dangerTime = 10;                     ///< seconds: below this after a tick the warning is on
    tf::Vector3 scale_big{1.2f, 1.2f, 1};    ///< the number's scale while warned and during a bonus

    // --- state and widgets ---
    float totalSeconds = 0;                  ///< fixed-step seconds gathered since the last tick
    tf::Color timeText_normal{1, 1, 1, 1};   ///< the number's colour as laid out
    tf::Text* Text_countDown = nullptr;      ///< "Time"
    tf::RectTransform* RT_countDowm = nullptr;  ///< "Time": its object's scale changes
    tf::CanvasGroup* CG_addTime = nullptr;   ///< "addTime"
    tf::GameObject* obj_warnning = nullptr;  ///< "warnning"
    tf::AudioSource* AS = nullptr;           ///< own source: the warning beep

    // --- participant ---
    int Priority() const override { return 3; }
    /// Finds the widgets, hides the decoration and reads the normal colour.
    void GetComponent() override;
    /// ExitGame, then the full time, nothing used, the number shown in its normal look.
    void Restart() override;
    /// Stops the bonus show and hides the bonus label and the decoration.
    void ExitGame() override;
    /// The countdown carries over between floors.
    void BeforeChangeMap() override {}
    void AfterChangeMap() override {}

    // --- hooks ---
    /// The tick step: gathers fixed-step time while counting down in play without a fade or
    /// cheat mode; once the sum (compared in double) reaches 0.99 s, one tick, and the sum
    /// starts again from 0 (the remainder is dropped). With 0.02 s steps a tick takes 50 steps.
    void FixedUpdate() override;

    // --- operations ---
    /// One tick: a second less, a second more used, the warning re-evaluated, the number shown;
    /// at zero (or below, after a run started without time) the game manager ends the run.
    void UpdateTime();
    /// true: beeps (on every call, so the beep repeats each second) and, once, turns the number
    /// red, grows it and shows the decoration; false: back to the normal look if it was on.
    void TimeWarnning(bool value);
    /// Seconds this run has used.
    static int GetCostTime(const tf::World& world) { return Run(world).time.time_cost; }
    /// Starts the bonus show anew ("UpdateUI_AddTime"); an interrupted show adds nothing.
    void AddTime();
    /// Cheat mode: the number becomes "∞" and the warning goes off.
    void SetCheatTime();
    /// The time scales SetTimeOn takes: game time stands still (no fixed steps, no game-time
    /// waits), or runs at normal speed.
    static constexpr int kTimeStill = 0, kTimeNormal = 1;
    /// Switches the countdown on or off (`countdownOn`) and sets the engine's time scale
    /// (`timeScale`, kTimeStill or kTimeNormal) through the single countdown's world; without a
    /// countdown only the switch changes. The two are apart: the narration panel stops the
    /// countdown while the game goes on, the notice window stops both.
    /// The pause panel's own switch sits beside it: while paused the time scale is 0, and
    /// neither switch undoes the other (the scale asked last here comes back on resuming).
    static void SetTimeOn(tf::World& world, bool countdownOn, int timeScale);
    /// The pause panel: true freezes game time whatever SetTimeOn asked; false gives back the
    /// time scale SetTimeOn asked last. Leaves is_timeOn alone.
    static void SetPaused(tf::World& world, bool paused);
    static bool IsPaused(const tf::World& world) { return Run(world).time.paused_; }

    // --- sequences ---
    /// The bonus show: "+20" fades in over 30 fixed steps, then the bonus is added, the number
    /// grows and the ding plays; half a second of game time; the label fades out over 31 fixed
    /// steps; half a second more; the number back to scale 1.
    tf::Sequence UpdateUI_AddTime();

private:
    /// This class's share of the world's state: the run's countdown.
    RunState::TimeRun& state() const { return Run(world()).time; }
    static void ApplyTimeScale(tf::World& world);

    void SetCountdownText(const std::string& text);
    void SetCountdownScale(tf::Vector3 scale);
    void SetAddTimeAlpha(float alpha);
};
