#pragma once
// The player: the avatar steered by the joystick, the single owner of the team lists and the
// item list, and the health of a run. On every fixed step of play it turns the move vector
// into a velocity and records a short trail of its own positions, along which the follower
// (Partner) walks. It is a lifecycle participant (Priority 5) living in the persistent scene.
//
// Player.cpp holds, in this order: movement and trail, lifecycle and placing, team and
// couples, health.
#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/InitializationBaseClass.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

class AnimationController;
class Partner;

/// The couple partner of a character: the other protagonist's code with the same theme
/// ("ro_m" -> "va_m", "va_gb" -> "ro_gb").
std::string CoupleOf(std::string_view charaID);
/// The theme of a character, the text after "ro_" / "va_" ("gb" for "va_gb"); empty for a
/// text too short to have one.
std::string_view ThemeOf(std::string_view charaID);

class Player : public InitializationBaseClass {
public:
    // The run's fields of this class live in the world's RunState (Run(world()).player, state() here).

    // --- wiring, found in GetComponent ---
    AnimationController* AC = nullptr;  ///< on the player's own object
    tf::Rigidbody2D* rb = nullptr;      ///< the player's own body
    tf::SpriteRenderer* SR = nullptr;   ///< child "Sprite": tinted by the hurt blink
    Partner* partner = nullptr;         ///< the follower, "/Partner"

    // --- movement state ---
    tf::Vector2 V2_move{};                   ///< the move vector read on this fixed step, length <= 1
    tf::Vector2 Pos_start{27, 32};           ///< where a new run places the player (scene data)
    float haveMoven_player = 0;              ///< stick travel summed since the last trail point
    float trackUnit = KeptState::SettingsValues{}.trackUnit;  ///< stick travel that records one trail point

    // --- health (scene data but health_now) ---
    int health_max = 3;
    int health_now = 0;                          ///< between 0 and health_max
    tf::Image* IMG_health_now = nullptr;         ///< the bar's fill: fill amount and blink colour
    tf::GameObject* obj_health = nullptr;        ///< the health display, shown in the arcade version
    tf::RectTransform* bg_leftUp = nullptr;      ///< the top-left panel holding the display
    tf::Vector2 pos_bg_leftUp_arcade{0, -4};     ///< its anchored position, layout units
    tf::Vector2 pos_bg_leftUp_personal{-289, -4};

    // --- hooks ---
    int Priority() const override { return 5; }
    /// Finds its components, and listens for characters entering the team.
    void Awake() override;
    void OnDestroy() override;
    /// The movement step; does nothing outside play or while a fade runs.
    void FixedUpdate() override;

    // --- movement and trail ---
    /// Adds this step's stick travel; at trackUnit records a trail point (the excess is
    /// dropped) and keeps at most Rate_disInLine points, trimming one.
    void Refresh_TrackOnePartner();

    // --- lifecycle ---
    void GetComponent() override;
    /// ExitGame, then the new-run sequence.
    void Restart() override;
    /// Stops, goes to the origin, silences the footsteps and hides the follower.
    void ExitGame() override;
    /// The ready list joins the team before the floor is left.
    void BeforeChangeMap() override;
    /// Starts placing the player at the new floor's entry point.
    void AfterChangeMap() override;
    tf::Sequence _Restart();
    tf::Sequence SetPlayerPos();

    // --- team and couples ---
    static bool IncludeThis(const tf::World& world, std::string_view charaID);
    /// True when every listed character is in the team (true for an empty list).
    static bool IncludeThese(const tf::World& world, const std::vector<CharaID>& charaIDs);
    static bool IncludeThisItem(const tf::World& world, ItemID itemID) { return Run(world).player.itemList.Contains(std::string(ToText(itemID))); }
    static void GetItem(tf::World& world, ItemID itemID);
    /// Puts a met character on the ready list once, granting the time bonus then.
    void PartnerEnterTeam_Ready(const std::string& charaID);
    /// The whole ready list joins the team, in meeting order; the argument is not used.
    void ReadyTeamEnter(CharaID);
    /// Appends a character not yet in the team and checks the chatter it unlocks.
    void PartnerEnterTeam(const std::string& charaID);
    /// Plays `charaID`; in play also turns to drt_player and shows the right follower.
    void ChangeChara(const std::string& charaID);
    /// Shows the couple partner of `charaID` as the follower when it is in the team, else hides it.
    void CheckMyCPinTeam(const std::string& charaID);
    /// A character who just joined becomes the follower when it shares the protagonist's theme.
    void CheckMyCP(const std::string& charaID_CP);
    void ShowMyCP(const std::string& charaID_CP);
    /// Offers the chatter of every completed couple and protagonist, over three frames.
    tf::Sequence CheckAddToRandomTalkList();

    // --- health ---
    /// Changes health by `value` (clamped to 0..health_max), starts the hurt blink, and at 0
    /// ends the run as lost with ending 1.
    void PlayerHealth_Change(int value);
    /// The new run's health: three points and the bar in the arcade version, one point and
    /// no bar in the personal one.
    void PlayerStatus_Initialize();
    /// The bar's fill: health_now / health_max cut to two decimals (1, 0.66, 0.33, 0).
    void PlayerStatus_UpdateUI();
    /// Blinks for 150 fixed steps, waits one more, then shows the new health and clears
    /// isHurting: the player is safe for 151 fixed steps.
    tf::Sequence _PlayerGetHurt();

private:
    /// This class's share of the world's state: the run's team, items and trail.
    RunState::PlayerRun& state() const { return Run(world()).player; }
    /// Places the player's object (and, with it, its body before the next step).
    void PlaceAt(tf::Vector3 position) { gameObject().SetPosition(position); }
    void StopWalkSE();
};
