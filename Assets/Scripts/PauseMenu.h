#pragma once
// The pause panel, and the sound and text settings on it. In play, the pause button, Escape or
// a pad's Start opens it, and so does the window losing the focus or being minimised (it
// never closes by itself): game time stands still (the countdown, the guards, typing,
// chatter and walking) and a full-screen cover under the panel takes every touch. 继续, Escape
// or Start again goes on; 返回主菜单 leaves the run for the main page without recording an
// ending. The main page's 设置 opens the same panel as settings only, with 关闭.
// The notice window's own pause is its own: the panel freezes time beside it (TimeManager's
// SetPaused) and gives back whatever the notice asked when it closes.
//
// Parts (on the panel's object and below it):
//   own object           CanvasGroup: alpha, interactable, blocks touches (a full-screen image
//                        on it is the cover)
//   "content/title"      Text: 暂停 or 设置
//   "content/music/value", "content/effects/value"   Text: the volume in percent
//   "content/music/mute/Text", "content/effects/mute/Text"   Text: 静音 or 已静音
//   "content/speed/slow|normal|fast"   Image: the chosen speed shows its pressed sprite
//   "content/btn_resume", "content/btn_exit"   the pause's own buttons
//   "content/btn_close"  the settings' close button
//   "content/saves"      导出存档 and 导入存档, in the settings where the platform can move saves
//
// Trace: "pause on" and "pause off"; every change of a setting is saved at once and traced
// by Preferences as "prefs saved ...".
#include <string>

#include "Assets/Scripts/Preferences.h"
#include "Assets/Scripts/SpriteButton.h"
#include "Platform/Engine.h"

class PauseMenu : public tf::Component {
public:
    std::string spr_normal = "Sprites/UI/button";          ///< a speed not chosen
    std::string spr_chosen = "Sprites/UI/button_pressed";  ///< the speed chosen

    // --- hooks ---
    /// Finds the parts and hides the panel.
    void Awake() override;
    void OnDestroy() override;
    /// In play: Escape, Start or a lost focus pauses. While shown: Escape or Start resumes
    /// (or closes the settings).
    void Update() override;

    // --- operations ---
    /// Pauses the run: nothing outside play, nor when paused already.
    void Pause();
    /// Ends the pause; nothing when not paused.
    void Resume();
    /// Ends the pause and leaves the run for the main page; nothing is recorded.
    void ExitToMenu();
    /// The settings alone, from the main page.
    void OpenSettings();
    /// Hides the settings opened from the main page.
    void CloseSettings();
    /// Steps a volume by `delta` percent (clamped to 0..100), unmuting it.
    void StepVolume(bool music, int delta);
    void ToggleMute(bool music);
    void SetTextSpeed(TextSpeed speed);
    /// Hands the save folder to the platform as one file (`out`), or asks it for one to
    /// replace it with; nothing where the platform cannot. Traced "saves export|import".
    void TransferSaves(bool out);

    /// The panel is up (paused or as settings): keys and touches are its.
    static bool IsShown(const tf::World& world) {
        const PauseMenu* menu = world.Single<PauseMenu>();
        return menu && menu->shown_;
    }
    /// A run is paused.
    static bool IsPaused(const tf::World& world) {
        const PauseMenu* menu = world.Single<PauseMenu>();
        return menu && menu->paused_;
    }

private:
    void Show(bool pauseMode);
    void Hide();
    /// Applies, shows and saves the changed choices.
    void Changed(const Preferences& next);
    void ShowValues();

    tf::CanvasGroup* CG = nullptr;
    bool shown_ = false;
    bool paused_ = false;
};

/// A button of the pause panel (and the pause button itself, and the main page's 设置), a
/// SpriteButton: a click does `action`: "pause", "resume", "exit", "settings", "close",
/// "music-", "music+", "music-mute", "effects-", "effects+", "effects-mute", "speed-slow",
/// "speed-normal", "speed-fast", "saves-export", "saves-import".
class PauseMenuButton : public SpriteButton {
public:
    std::string action;

    /// Does the action; an unknown one is logged.
    void Act();
    /// The actions, as a scene file's error lists them.
    static constexpr const char* kActions = "pause, resume, exit, settings, close, music-, music+, music-mute, effects-, "
                                            "effects+, effects-mute, speed-slow, speed-normal, speed-fast, saves-export, "
                                            "saves-import";
    static bool IsKnownAction(const std::string& action);

protected:
    void OnClick() override { Act(); }
};
