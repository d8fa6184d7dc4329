#include "Assets/Scripts/TimeManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"

namespace {
constexpr tf::Color kWarningRed{1, 0, 0, 1};
constexpr tf::Vector3 kNormalScale{1, 1, 1};
constexpr int kBonusFadeSteps = 30;  ///< fixed steps of the bonus label's fade in (and out, plus one)
constexpr float kBonusHold = 0.5f;   ///< game seconds the label stays, and the pause after it

// The settings panel takes any int for the times: sums stay within the int's range instead of
// overflowing (a bonus of 2147483647 would wrap the countdown below zero and end the run).
int AddWithin(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// --- participant ---

void TimeManager::GetComponent() {
    tf::GameObject* time = gameObject().FindChild("Time");
    Text_countDown = time ? time->GetComponent<tf::Text>() : nullptr;
    RT_countDowm = time ? time->GetComponent<tf::RectTransform>() : nullptr;
    tf::GameObject* addTime = gameObject().FindChild("addTime");
    CG_addTime = addTime ? addTime->GetComponent<tf::CanvasGroup>() : nullptr;
    obj_warnning = gameObject().FindChild("warnning");
    AS = tf::Component::GetComponent<tf::AudioSource>();
    if (obj_warnning) obj_warnning->SetActive(false);
    if (Text_countDown) timeText_normal = Text_countDown->color;
}

void TimeManager::Restart() {
    ExitGame();
    state().time_rest = Kept(world()).settings.time_all;
    state().time_cost = 0;
    totalSeconds = 0;
    SetCountdownText(std::to_string(state().time_rest));
    if (Text_countDown) Text_countDown->color = timeText_normal;
    SetCountdownScale(kNormalScale);
    // The look is back to normal, so the flag is too: a run that starts below dangerTime
    // after one that ended warned must turn red again.
    state().isWarnning = false;
}

void TimeManager::ExitGame() {
    StopSequence("UpdateUI_AddTime");
    SetAddTimeAlpha(0);
    if (obj_warnning) obj_warnning->SetActive(false);
}

// --- hooks ---

void TimeManager::FixedUpdate() {
    if (Run(world()).game.isCheat || Run(world()).game.gameState != GameState::play || !state().is_timeOn || Run(world()).fade.isFading) return;
    totalSeconds += world().time().fixedDeltaTime;
    // Summed float steps fall a little short of whole seconds; 0.99 absorbs that.
    if (static_cast<double>(totalSeconds) >= 0.99) {
        UpdateTime();
        totalSeconds = 0;
    }
}

// --- operations ---

void TimeManager::UpdateTime() {
    state().time_rest = AddWithin(state().time_rest, -1);
    state().time_cost = AddWithin(state().time_cost, 1);
    tf::Trace::Event("tick", std::to_string(state().time_rest));
    TimeWarnning(state().time_rest < dangerTime);
    SetCountdownText(std::to_string(state().time_rest));
    // Below zero too: a run started with no time at all (the settings panel accepts any
    // value) must still end instead of counting down for ever.
    if (state().time_rest <= 0 && world().Single<GameManager>()) world().Single<GameManager>()->DoWhile_TimeOver();
}

void TimeManager::TimeWarnning(bool value) {
    if (value) {
        if (AS) {
            AS->SetVolume(BGM::EffectsGain(world()));
            AS->Play();
        }
        if (state().isWarnning) return;
        state().isWarnning = true;
        if (Text_countDown) Text_countDown->color = kWarningRed;
        SetCountdownScale(scale_big);
        if (obj_warnning) obj_warnning->SetActive(true);
        tf::Trace::Event("warning", "on");
    } else {
        if (!state().isWarnning) return;
        state().isWarnning = false;
        if (Text_countDown) Text_countDown->color = timeText_normal;
        SetCountdownScale(kNormalScale);
        if (obj_warnning) obj_warnning->SetActive(false);
        tf::Trace::Event("warning", "off");
    }
}

void TimeManager::AddTime() {
    StopSequence("UpdateUI_AddTime");
    StartSequence("UpdateUI_AddTime", UpdateUI_AddTime());
}

void TimeManager::SetCheatTime() {
    SetCountdownText("∞");
    TimeWarnning(false);
}

void TimeManager::SetTimeOn(tf::World& world, bool countdownOn, int timeScale) {
    Run(world).time.is_timeOn = countdownOn;
    Run(world).time.requestedScale_ = static_cast<float>(timeScale);
    ApplyTimeScale(world);
}

void TimeManager::SetPaused(tf::World& world, bool paused) {
    Run(world).time.paused_ = paused;
    ApplyTimeScale(world);
}

void TimeManager::ApplyTimeScale(tf::World& world) {
    if (world.Single<TimeManager>()) world.SetTimeScale(Run(world).time.paused_ ? 0.0f : Run(world).time.requestedScale_);
}

// --- sequences ---

tf::Sequence TimeManager::UpdateUI_AddTime() {
    if (CG_addTime)
        if (auto* label = CG_addTime->gameObject().GetComponent<tf::Text>()) label->text = "+" + std::to_string(Kept(world()).settings.time_add_partner);
    SetAddTimeAlpha(0);
    for (int i = 1; i <= kBonusFadeSteps; ++i) {
        SetAddTimeAlpha(static_cast<float>(i) / kBonusFadeSteps);
        co_await tf::NextFixedStep{};
    }
    // The bonus counts only once the label is fully in: a show cut off before this adds nothing.
    SetAddTimeAlpha(1);
    SetCountdownScale(scale_big);
    state().time_rest = AddWithin(state().time_rest, Kept(world()).settings.time_add_partner);
    tf::Trace::Event("bonus", std::to_string(state().time_rest));
    if (auto* bgm = world().Single<BGM>()) bgm->PlayDing();
    co_await tf::WaitSeconds{kBonusHold};
    for (int i = kBonusFadeSteps; i >= 0; --i) {
        SetAddTimeAlpha(static_cast<float>(i) / kBonusFadeSteps);
        co_await tf::NextFixedStep{};
    }
    SetAddTimeAlpha(0);
    co_await tf::WaitSeconds{kBonusHold};
    SetCountdownScale(kNormalScale);
}

// --- widgets ---

void TimeManager::SetCountdownText(const std::string& text) {
    if (Text_countDown) Text_countDown->text = text;
}

void TimeManager::SetCountdownScale(tf::Vector3 scale) {
    if (RT_countDowm) RT_countDowm->gameObject().SetLocalScale(scale);
    else if (Text_countDown) Text_countDown->gameObject().SetLocalScale(scale);
}

void TimeManager::SetAddTimeAlpha(float alpha) {
    if (CG_addTime) CG_addTime->alpha = alpha;
}
