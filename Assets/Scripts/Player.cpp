// Sections: couples, hooks, movement and trail, lifecycle and placing, team and couples, health.
#include "Assets/Scripts/Player.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"

// --- couples ---

std::string_view ThemeOf(std::string_view charaID) { return charaID.size() > 3 ? charaID.substr(3) : std::string_view{}; }

std::string CoupleOf(std::string_view charaID) {
    const std::string code = charaID.substr(0, 2) == "ro" ? "va" : "ro";
    return code + "_" + std::string(ThemeOf(charaID));
}

namespace {
const auto kEnterTeam = [](Player* p) { return GameEvent<CharaID>::Bind<&Player::ReadyTeamEnter>(p); };

void Tint(tf::SpriteRenderer* sr, tf::Image* bar, tf::Color sprite, tf::Color barColor) {
    if (sr) sr->color = sprite;
    if (bar) bar->color = barColor;
}
constexpr tf::Color kWhite{1, 1, 1, 1};
}  // namespace

// --- hooks ---

void Player::Awake() {
    InitializationBaseClass::Awake();  // GetComponent
    Events(world()).Event_CharaEnterTeam.Subscribe(kEnterTeam(this));
}

void Player::OnDestroy() {
    // The hub would otherwise call a player that no longer exists.
    Events(world()).Event_CharaEnterTeam.Unsubscribe(kEnterTeam(this));
}

void Player::GetComponent() {
    AC = tf::Component::GetComponent<AnimationController>();
    rb = tf::Component::GetComponent<tf::Rigidbody2D>();
    // Continuous collision: at full speed the body must not pass through a thin wall or an
    // enemy's trigger between two steps.
    if (rb) rb->SetBullet(true);
    const tf::GameObject* sprite = gameObject().FindChild("Sprite");
    SR = sprite ? sprite->GetComponent<tf::SpriteRenderer>() : nullptr;
    const tf::GameObject* follower = world().FindByPath("/Partner");
    partner = follower ? follower->GetComponent<Partner>() : nullptr;
}

// --- movement and trail ---

void Player::FixedUpdate() {
    // Outside play and during fades the body keeps whatever velocity it last had.
    if (Run(world()).game.gameState != GameState::play || Run(world()).fade.isFading) return;
    V2_move = Run(world()).joystick.move_player;
    if (V2_move.SqrMagnitude() > 0) {
        if (AC) AC->Move_rb(V2_move, Kept(world()).settings.speed_person);
        state().drt_player = V2_move.Normalized();
        Refresh_TrackOnePartner();
    } else if (AC) {
        AC->Stop();
    }
    if (!AC || AC->isStop())
        StopWalkSE();
    else if (world().Single<BGM>())
        world().Single<BGM>()->PlayWalkSE(true);
}

void Player::Refresh_TrackOnePartner() {
    // Paced by stick deflection summed per step, not by distance covered in the world.
    haveMoven_player += V2_move.Magnitude();
    if (haveMoven_player < trackUnit) return;
    haveMoven_player = 0;  // the excess is dropped, not carried over
    state().list_playerTrack.push_back(gameObject().position());
    state().list_playerTrack_drt.push_back(state().drt_player);
    // Trim one point only: a floor change seeds one point more, and the trail keeps it.
    if (static_cast<int>(state().list_playerTrack.size()) > Kept(world()).settings.Rate_disInLine) {
        state().list_playerTrack.erase(state().list_playerTrack.begin());
        state().list_playerTrack_drt.erase(state().list_playerTrack_drt.begin());
    }
}

void Player::StopWalkSE() {
    if (world().Single<BGM>() && world().Single<BGM>()->audioSource_walk) world().Single<BGM>()->audioSource_walk->Stop();
}

// --- lifecycle and placing ---

void Player::Restart() {
    ExitGame();
    StartSequence("_Restart", _Restart());
}

void Player::ExitGame() {
    if (AC) AC->Stop();
    PlaceAt({0, 0, 0});
    StopWalkSE();
    if (partner) partner->HidePartner();
}

void Player::BeforeChangeMap() { ReadyTeamEnter(CharaID::ro_m); }

void Player::AfterChangeMap() { StartSequence("SetPlayerPos", SetPlayerPos()); }

tf::Sequence Player::_Restart() {
    // A new list, not this one emptied: the save store's record of the last run keeps its own.
    state().list_charaIDinTeam = TrackedList<std::string>{"ro_m"};
    state().list_charaIDinTeam_ready.clear();
    state().list_playerTrack.clear();
    state().list_playerTrack_drt.clear();
    state().itemList.Clear();
    co_await tf::WaitWhile{[this] { return gameObject().position().SqrMagnitude() >= 1e-10f; }};
    PlaceAt({Pos_start.x, Pos_start.y, 0});
    if (AC) AC->SetStartPose();
    ChangeChara("ro_m");
    PlayerStatus_Initialize();
}

tf::Sequence Player::SetPlayerPos() {
    haveMoven_player = 0;
    state().list_playerTrack.clear();
    state().list_playerTrack_drt.clear();
    PlaceAt({0, 0, 0});
    if (partner) partner->gameObject().SetPosition({0, 0, 0});
    co_await tf::NextFrame{};

    // A line of Rate_disInLine + 1 points from P + (1, 0.5) to the entry point P itself, so that
    // a follower shown now stands beside the player and walks in along it.
    const tf::Vector3 P = Run(world()).game.toPos_newScene;
    const tf::Vector2 F = Run(world()).game.toDrt_newScene.xy();
    const int R = Kept(world()).settings.Rate_disInLine;
    for (int i = R; i >= 0; --i) {
        const float t = R > 0 ? static_cast<float>(i) / static_cast<float>(R) : 0.0f;  // R 0: the entry point alone
        state().list_playerTrack.push_back(P + tf::Vector3{t, 0.5f * t, 0});
        state().list_playerTrack_drt.push_back(F);
    }
    PlaceAt(P);
    state().drt_player = F;
    if (AC) {
        AC->Stop();
        AC->Turn(state().drt_player);
    }
    CheckMyCPinTeam(state().now_charaID);
    co_await tf::NextFrame{};
}

// --- team and couples ---

bool Player::IncludeThis(const tf::World& world, std::string_view charaID) { return Run(world).player.list_charaIDinTeam.Contains(std::string(charaID)); }

bool Player::IncludeThese(const tf::World& world, const std::vector<CharaID>& charaIDs) {
    return std::all_of(charaIDs.begin(), charaIDs.end(), [&](CharaID id) { return IncludeThis(world, ToText(id)); });
}

void Player::GetItem(tf::World& world, ItemID itemID) { Run(world).player.itemList.Add(std::string(ToText(itemID))); }

void Player::PartnerEnterTeam_Ready(const std::string& charaID) {
    auto& ready = state().list_charaIDinTeam_ready;
    if (std::find(ready.begin(), ready.end(), charaID) != ready.end()) return;
    // The rescue's time bonus comes once, when the character is met, not when it joins.
    if (auto* timer = world().Single<TimeManager>()) timer->AddTime();
    ready.push_back(charaID);
    tf::Trace::Event("ready", charaID);
}

void Player::ReadyTeamEnter(CharaID) {
    // Whichever rescue raised the event, every character waiting joins, in meeting order.
    const std::vector<std::string> ready = std::move(state().list_charaIDinTeam_ready);
    state().list_charaIDinTeam_ready.clear();
    for (const std::string& id : ready) PartnerEnterTeam(id);
}

void Player::PartnerEnterTeam(const std::string& charaID) {
    if (IncludeThis(world(), charaID)) return;
    state().list_charaIDinTeam.Add(charaID);
    tf::Trace::Event("team", charaID);
    StartSequence("CheckAddToRandomTalkList", CheckAddToRandomTalkList());
}

tf::Sequence Player::CheckAddToRandomTalkList() {
    using enum CharaID;
    // Several of these may run at once; the talk box queues each chatter at most once a run.
    if (IncludeThese(world(), {ro_m, va_m})) TalkBox::AddToRandomTalkList(world(), "ran_ro_m&va_m");
    if (IncludeThese(world(), {ro_gb, va_gb})) TalkBox::AddToRandomTalkList(world(), "ran_ro_gb&va_gb");
    co_await tf::NextFrame{};
    if (IncludeThese(world(), {ro_s, va_s})) TalkBox::AddToRandomTalkList(world(), "ran_ro_s&va_s");
    if (IncludeThese(world(), {ro_b, va_b})) TalkBox::AddToRandomTalkList(world(), "ran_ro_b&va_b");
    co_await tf::NextFrame{};
    if (IncludeThese(world(), {ro_m, ro_gb, ro_s, ro_b})) TalkBox::AddToRandomTalkList(world(), "ran_ro_all");
    if (IncludeThese(world(), {va_m, va_gb, va_s, va_b})) TalkBox::AddToRandomTalkList(world(), "ran_va_all");
}

void Player::ChangeChara(const std::string& charaID) {
    state().now_charaID = charaID;
    tf::Trace::Event("chara", charaID);
    if (AC && !AC->animators.empty()) AC->animators.front()->SetController("Anim/" + charaID);
    if (Run(world()).game.gameState != GameState::play) return;
    if (AC) AC->Turn(state().drt_player);
    CheckMyCPinTeam(charaID);
}

void Player::CheckMyCPinTeam(const std::string& charaID) {
    if (!partner) return;
    const std::string cp = CoupleOf(charaID);
    if (IncludeThis(world(), cp))
        partner->SetChara(cp);
    else
        partner->HidePartner();
}

void Player::CheckMyCP(const std::string& charaID_CP) {
    // Another theme joining leaves a follower already shown in place.
    if (partner && ThemeOf(state().now_charaID) == ThemeOf(charaID_CP)) partner->SetChara(charaID_CP);
}

void Player::ShowMyCP(const std::string& charaID_CP) {
    if (partner) partner->SetChara(charaID_CP);
}

// --- health ---

void Player::PlayerHealth_Change(int value) {
    health_now = std::clamp(health_now + value, 0, std::max(health_max, 0));
    tf::Trace::Event("hurt", std::to_string(health_now));
    // One blink at a time: a second one running beside it would clear isHurting early.
    StopSequence("_PlayerGetHurt");
    StartSequence("_PlayerGetHurt", _PlayerGetHurt());
    if (health_now == 0) {
        Run(world()).game.lose = true;
        if (auto* game = world().Single<GameManager>()) game->GoEnding(1);
    }
}

void Player::PlayerStatus_Initialize() {
    const bool arcade = Kept(world()).game.isArcade;
    if (obj_health) obj_health->SetActive(arcade);
    if (arcade) {
        health_now = health_max;
        if (bg_leftUp) bg_leftUp->anchoredPosition = pos_bg_leftUp_arcade;
        Tint(SR, IMG_health_now, kWhite, kWhite);
        state().isHurting = false;
        PlayerStatus_UpdateUI();
    } else {
        health_now = 1;
        if (bg_leftUp) bg_leftUp->anchoredPosition = pos_bg_leftUp_personal;
    }
}

void Player::PlayerStatus_UpdateUI() {
    if (!IMG_health_now) return;
    const float percent = health_max > 0 ? static_cast<float>(health_now) / static_cast<float>(health_max) * 100.0f : 0.0f;
    IMG_health_now->fillAmount = std::trunc(percent) / 100.0f;
}

tf::Sequence Player::_PlayerGetHurt() {
    // However the blink ends, the player can be hurt again afterwards.
    struct ClearHurting {
        void operator()(bool* flag) const { *flag = false; }
    };
    state().isHurting = true;
    std::unique_ptr<bool, ClearHurting> hurting(&state().isHurting);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayHurt();
    for (int i = 0; i < 150; ++i) {
        const float x = std::sin(0.15f * static_cast<float>(i) + 1.5707964f) * 0.25f + 0.75f;  // 1 down to 0.5 and back
        // Chosen anew each step: a change of protagonist mid-blink changes the tint.
        const tf::Color sprite = state().now_charaID.substr(0, 2) == "ro" ? tf::Color{x, x, 1, 1} : tf::Color{1, x, x, 1};
        Tint(SR, IMG_health_now, sprite, tf::Color{1, x, x, 1});
        co_await tf::NextFixedStep{};
    }
    co_await tf::NextFixedStep{};
    PlayerStatus_UpdateUI();  // the bar shows the lowered health only now
    Tint(SR, IMG_health_now, kWhite, kWhite);
}
