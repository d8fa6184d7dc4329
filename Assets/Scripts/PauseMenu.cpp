/*
 * One panel serves as the pause page and as the settings page. shown_ says that it is visible,
 * paused_ that it also holds the world's time; paused_ is set only together with shown_. Pause and
 * Resume change both, OpenSettings and CloseSettings only shown_. Preference edits are made on a
 * copy and go through Changed, which keeps, applies, displays and saves them. PauseMenuButton maps
 * its action text onto these operations.
 */
#include "Assets/Scripts/PauseMenu.h"

#include <algorithm>

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TimeManager.h"

namespace {
void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Follows a path one child at a time and gives null at the first name that is not found, so
// callers test the result.
tf::GameObject* Part(tf::GameObject& self, std::string_view path) {
    tf::GameObject* o = &self;
    size_t start = 0;
    while (o && start <= path.size()) {
        // The cap at path.size() lets the last name end without a slash. In "content/title" the
        // pieces are 0 to 7 and 8 to 13; start then becomes 14, past the size, and the loop ends.
        const size_t end = std::min(path.find('/', start), path.size());
        o = o->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    return o;
}

void SetText(tf::GameObject& self, std::string_view path, const std::string& text) {
    if (tf::GameObject* o = Part(self, path))
        if (auto* t = o->GetComponent<tf::Text>()) t->text = text;
}

// The panel's rows stand closer together when it also offers the saves' row (the scene's
// places), and spread out when it does not, so that no gap is left where that row would be.
struct RowPlace {
    std::string_view path;
    float withSaves, withoutSaves;  // layout units from the panel's middle, up
};
// The three buttons share one height because Show offers either resume and exit or close, never
// all of them.
constexpr RowPlace kRowPlaces[] = {
    {"content/title", 380, 370},        {"content/music", 240, 220},      {"content/effects", 95, 65},
    {"content/speed", -50, -90},        {"content/btn_resume", -330, -310}, {"content/btn_exit", -330, -310},
    {"content/btn_close", -330, -310},
};

void PlaceRows(tf::GameObject& self, bool savesRow) {
    // Only the height is set; the horizontal place stays as the scene has it, and a row that is
    // missing is skipped.
    for (const RowPlace& row : kRowPlaces)
        if (tf::GameObject* o = Part(self, row.path))
            if (auto* rt = o->GetComponent<tf::RectTransform>()) rt->anchoredPosition.y = savesRow ? row.withSaves : row.withoutSaves;
}
}  // namespace

// --- hooks ---

void PauseMenu::Awake() {
    CG = GetComponent<tf::CanvasGroup>();
    Hide();
}

void PauseMenu::OnDestroy() {
    // A panel destroyed during a pause would otherwise leave the world's time stopped with no
    // panel to resume it.
    if (paused_) TimeManager::SetPaused(world(), false);
}

void PauseMenu::Update() {
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input) return;
    const bool key = input->GetBackDown() || input->GetStartDown();
    if (!shown_) {
        if (key || input->focusLost()) Pause();
        // Without this return, the key press that has just paused the game would go on to the code
        // below and resume it in the same frame.
        return;
    }
    // A loss of focus matters only while the panel is hidden; an open panel reacts to the keys
    // alone.
    if (!key) return;
    if (paused_) Resume();
    else CloseSettings();
}

// --- operations ---

void PauseMenu::Pause() {
    // Only a run in play pauses: the fades between floors go on (they keep gameState play
    // and freeze with the rest), the menus and the start of a run do not.
    if (paused_ || shown_ || Run(world()).game.gameState != GameState::play) return;
    paused_ = true;
    TimeManager::SetPaused(world(), true);
    // The walking sound is switched off here, and Resume does not switch it on again.
    if (auto* bgm = world().Single<BGM>()) bgm->PlayWalkSE(false);
    tf::Trace::Event("pause", "on");
    Show(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    Hide();
    TimeManager::SetPaused(world(), false);
    tf::Trace::Event("pause", "off");
}

void PauseMenu::ExitToMenu() {
    if (!paused_) return;
    // Resume comes before ExitGame, so that paused_ is cleared and time runs again by the time the
    // run is left.
    Resume();
    // A notice left open would keep the menu's time at scale 0: leaving the run folds it away.
    if (auto* notice = world().Single<AttentionGlobal>()) notice->FoldAwayAtOnce();
    if (auto* game = world().Single<GameManager>()) game->ExitGame();
}

void PauseMenu::TransferSaves(bool out) {
    tf::SaveTransfer* transfer = world().GetService<tf::SaveTransfer>();
    // Show leaves the saves' row hidden when this service is absent, and a call that arrives
    // anyway does nothing.
    if (!transfer) return;
    tf::Trace::Event("saves", out ? "export" : "import");
    if (out) transfer->Export();
    else transfer->Import();
}

void PauseMenu::OpenSettings() {
    // An open pause page also counts as shown, so it cannot be turned into the settings page with
    // time still held.
    if (shown_) return;
    Show(false);
}

void PauseMenu::CloseSettings() {
    // A paused panel has to close through Resume; hiding it here would leave time stopped behind
    // an invisible panel.
    if (!shown_ || paused_) return;
    Hide();
}

void PauseMenu::StepVolume(bool music, int delta) {
    Preferences next = Kept(world()).preferences;
    int& v = music ? next.music : next.effects;
    // The level stops at the ends: a delta of 10 takes 95 to 100, not 105. A step in either
    // direction also lifts that channel's mute.
    v = std::clamp(v + delta, 0, 100);
    (music ? next.musicMuted : next.effectsMuted) = false;
    Changed(next);
}

void PauseMenu::ToggleMute(bool music) {
    Preferences next = Kept(world()).preferences;
    bool& m = music ? next.musicMuted : next.effectsMuted;
    // The level itself is untouched, so lifting the mute brings back the former volume.
    m = !m;
    Changed(next);
}

void PauseMenu::SetTextSpeed(TextSpeed speed) {
    Preferences next = Kept(world()).preferences;
    next.textSpeed = speed;
    Changed(next);
}

void PauseMenu::Changed(const Preferences& next) {
    if (next == Kept(world()).preferences) return;  // a - at 0 or a + at 100 writes nothing
    // Kept before the calls below: ShowValues reads the values from the kept state, and
    // ApplyPreferences is handed none.
    Kept(world()).preferences = next;
    if (auto* bgm = world().Single<BGM>()) bgm->ApplyPreferences();
    ShowValues();
    // Each real change is written at once, so closing the panel needs no saving step.
    next.Save(world().dataFolder());
}

void PauseMenu::Show(bool pauseMode) {
    shown_ = true;
    tf::GameObject& self = gameObject();
    SetText(self, "content/title", pauseMode ? "暂　停" : "设　置");
    SetActive(Part(self, "content/btn_resume"), pauseMode);
    SetActive(Part(self, "content/btn_exit"), pauseMode);
    SetActive(Part(self, "content/btn_close"), !pauseMode);
    // The saves move in and out from the main page's settings, where the platform can.
    const bool savesRow = !pauseMode && world().GetService<tf::SaveTransfer>() != nullptr;
    SetActive(Part(self, "content/saves"), savesRow);
    PlaceRows(self, savesRow);
    // The texts are read again at each showing, so changes made while the panel was hidden appear.
    ShowValues();
    if (CG) {
        CG->alpha = 1;
        CG->interactable = true;
        CG->blocksRaycasts = true;
    }
}

void PauseMenu::Hide() {
    // The object stays active and only its canvas group changes, so Update keeps running and can
    // react to the key that opens the panel.
    shown_ = false;
    if (CG) {
        CG->alpha = 0;
        CG->interactable = false;
        CG->blocksRaycasts = false;
    }
}

void PauseMenu::ShowValues() {
    tf::GameObject& self = gameObject();
    const Preferences& p = Kept(world()).preferences;
    SetText(self, "content/music/value", std::to_string(p.music) + "%");
    SetText(self, "content/effects/value", std::to_string(p.effects) + "%");
    SetText(self, "content/music/mute/Text", p.musicMuted ? "已静音" : "静音");
    SetText(self, "content/effects/mute/Text", p.effectsMuted ? "已静音" : "静音");
    // Each speed button gets one of the two sprites on every call, so the button chosen before
    // loses its mark when another is picked.
    const auto chosen = [&](std::string_view name, TextSpeed speed) {
        if (tf::GameObject* o = Part(self, std::string("content/speed/") + std::string(name)))
            if (auto* image = o->GetComponent<tf::Image>()) image->sprite = p.textSpeed == speed ? spr_chosen : spr_normal;
    };
    chosen("slow", TextSpeed::slow);
    chosen("normal", TextSpeed::normal);
    chosen("fast", TextSpeed::fast);
}

// --- the panel's buttons ---

void PauseMenuButton::Act() {
    // The panel is looked up in the world at each press, so a button needs only its action text
    // and no reference of its own.
    PauseMenu* menu = world().Single<PauseMenu>();
    if (!menu) return;
    if (action == "pause") menu->Pause();
    else if (action == "resume") menu->Resume();
    else if (action == "exit") menu->ExitToMenu();
    else if (action == "settings") menu->OpenSettings();
    else if (action == "close") menu->CloseSettings();
    else if (action == "music-") menu->StepVolume(true, -Preferences::kVolumeStep);
    else if (action == "music+") menu->StepVolume(true, Preferences::kVolumeStep);
    else if (action == "music-mute") menu->ToggleMute(true);
    else if (action == "effects-") menu->StepVolume(false, -Preferences::kVolumeStep);
    else if (action == "effects+") menu->StepVolume(false, Preferences::kVolumeStep);
    else if (action == "effects-mute") menu->ToggleMute(false);
    else if (action == "speed-slow") menu->SetTextSpeed(TextSpeed::slow);
    else if (action == "speed-normal") menu->SetTextSpeed(TextSpeed::normal);
    else if (action == "speed-fast") menu->SetTextSpeed(TextSpeed::fast);
    else if (action == "saves-export") menu->TransferSaves(true);
    else if (action == "saves-import") menu->TransferSaves(false);
    else tf::Log::Error("pause panel button " + gameObject().Path() + ": unknown action \"" + action + "\"");
}

// Compares whole names from the list kActions, so "music" does not pass as a part of "music-". An
// action added to Act has to be added to that list too, or it is reported as unknown here.
bool PauseMenuButton::IsKnownAction(const std::string& action) {
    const std::string_view all = kActions;
    for (size_t start = 0; start < all.size();) {
        const size_t end = std::min(all.find(", ", start), all.size());
        if (all.substr(start, end - start) == action) return true;
        // Skips the comma and the blank; after the last name start lies beyond the size and the
        // loop ends.
        start = end + 2;
    }
    return false;
}
