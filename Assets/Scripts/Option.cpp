/*
 * Runs the settings panel, from counting the opening presses to writing the list back. Awake finds
 * the widgets first, since hiding the canvas needs the pointer to it. UpdateUI copies the kept
 * list into the fields by index; Btn_SaveSetting parses each field back into the same index and
 * then has SaveManager store and apply the list.
 */
#include "Assets/Scripts/Option.h"

#include <charconv>
#include <string>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/UIManager.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::optional<int32_t> Option::ParseSettingValue(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // One sign at most; from_chars reads a '-' itself but no '+'.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // After a removed '+' a '-' has to be refused here: "+-5" would otherwise reach from_chars as
    // "-5" and be accepted.
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12.5" gives 12 without an error but stops at the point, while
    // "3000000000" is read to its end and reports a range error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// --- hooks ---

void Option::Awake() {
    GetComponent();
    Initialize();
}

void Option::Update() {
    const tf::Input* input = world().GetService<tf::Input>();
    if (input && input->GetBackDown() && PanelShown()) Btn_HideSelf();
}

void Option::GetComponent() {
    obj_canvas = gameObject().FindChild("Canvas");
    if (const tf::GameObject* list = gameObject().Find("Canvas/List_InputField"))
        inputFields = list->GetComponentsInChildren<tf::InputField>(true);
    if (const tf::GameObject* button = gameObject().Find("Canvas/Btn_VersionChange"))
        btnText_changeVersion = button->GetComponentInChildren<tf::Text>(true);
}

void Option::Initialize() {
    if (obj_canvas) obj_canvas->SetActive(false);
}

// --- operations ---

void Option::Btn_ShowSelf() {
    // Presses 1 to 4 return here; the fifth sets the count back to 0 and opens the panel. Presses
    // made while it is open count towards the next opening.
    if (++clickTimes != kOpeningCount) return;
    clickTimes = 0;
    if (obj_canvas) obj_canvas->SetActive(true);
    UpdateUI();
}

void Option::Btn_HideSelf() {
    if (obj_canvas) obj_canvas->SetActive(false);
}

void Option::UpdateUI() {
    const TrackedList<int32_t>& list = Kept(world()).saves.settingsData.list;
    for (size_t i = 0; i < inputFields.size(); ++i)
        if (static_cast<int>(i) < list.Count()) inputFields[i]->SetText(std::to_string(list[static_cast<int>(i)]));
    UpdateBtnUI();
}

void Option::UpdateBtnUI() {
    if (btnText_changeVersion) btnText_changeVersion->text = Kept(world()).game.isArcade ? "切换为个人版" : "切换为街机版";
}

void Option::Btn_SaveSetting() {
    // A reference into the kept state: each parsed value is in force in the list at once, before
    // anything is stored.
    TrackedList<int32_t>& list = Kept(world()).saves.settingsData.list;
    for (size_t i = 0; i < inputFields.size(); ++i) {
        const int item = static_cast<int>(i);
        if (item >= list.Count()) break;
        if (const auto value = ParseSettingValue(inputFields[i]->text)) list.Set(item, *value);
        else  // the trace below shows the value kept: say it is not what was typed
            tf::Log::Info("settings: field " + std::to_string(i + 1) + " holds \"" + inputFields[i]->text +
                          "\", not a whole number; kept " + std::to_string(list[item]));
    }
    // With no SaveManager the edits stay in the kept list, but nothing is stored or applied and no
    // trace is written.
    if (!world().Single<SaveManager>()) return;
    world().Single<SaveManager>()->SaveSettings(IntListData(list));
    world().Single<SaveManager>()->SetSettings();
    std::string values;
    for (int i = 0; i < Kept(world()).saves.settingsData.list.Count(); ++i)
        values += (i ? " " : "") + std::to_string(Kept(world()).saves.settingsData.list[i]);
    tf::Trace::Event("options saved", values);
}

void Option::Btn_ChangeVersion() {
    if (Run(world()).game.gameState != GameState::mainMenu) return;
    // The flag flips before the page change, because MainMenu::_UpdateUI picks its pictures and
    // ranking button by it.
    Kept(world()).game.isArcade = !Kept(world()).game.isArcade;
    tf::Trace::Event("version", Kept(world()).game.isArcade ? "arcade" : "personal");
    UpdateBtnUI();
    if (auto* ui = world().Single<UIManager>()) ui->ChangePageWithFade(UIPage::mainMenu);
}
