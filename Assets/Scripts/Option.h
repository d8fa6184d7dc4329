#pragma once
// The hidden settings panel. Its opening control must be pressed kOpeningCount times (however
// far apart) before the panel "Canvas" opens. The panel's seven fields edit the settings list
// (speeds, waits, the countdown, the time bonus, the ranking limit, the camera size); saving
// stores and applies them at once. Its version button switches the game between the personal
// and the arcade version, only while the main page is shown; the version is never saved.
//
// Trace: `options saved <seven values>` when the list is saved, `version arcade|personal`
// when the version is switched.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/Engine.h"

class Option : public tf::Component {
public:
    static constexpr int kOpeningCount = 5;  ///< presses of the opening control that open the panel

    tf::GameObject* obj_canvas = nullptr;         ///< the panel: the child "Canvas"
    std::vector<tf::InputField*> inputFields;     ///< below "Canvas/List_InputField"; field i edits item i
    tf::Text* btnText_changeVersion = nullptr;    ///< caption of "Canvas/Btn_VersionChange"
    int clickTimes = 0;                           ///< presses since the panel last opened

    // --- hooks ---
    /// Finds the widgets and hides the panel.
    void Awake() override;
    /// Escape or a pad's B closes the open panel.
    void Update() override;

    // --- operations, bound to the panel's controls ---
    /// Counts a press of the opening control; the kOpeningCount-th opens the panel.
    void Btn_ShowSelf();
    void Btn_HideSelf();
    /// Parses the seven fields (a field that does not parse keeps its value), stores the list
    /// through the save store and applies it.
    void Btn_SaveSetting();
    /// On the main page only: flips the version and rebuilds the main page behind a fade.
    void Btn_ChangeVersion();

    /// A whole 32-bit number with optional blanks around it and an optional sign; nothing
    /// for anything else (empty, letters, decimals, out of range).
    static std::optional<int32_t> ParseSettingValue(std::string_view text);
    bool PanelShown() const { return obj_canvas && obj_canvas->activeSelf(); }

private:
    void GetComponent();
    void Initialize();
    /// Fills the fields from the stored list, then the version caption.
    void UpdateUI();
    /// "切换为个人版" in the arcade version, "切换为街机版" in the personal one.
    void UpdateBtnUI();
};
