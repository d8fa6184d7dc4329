#pragma once
// The team profile bar: eight character heads (ProfileGUI), the book icon shown once the book is
// held, and, in the personal version after enough finished runs, the cheat button. A new run
// leaves only ro_m's head in colour and framed; a character's head comes into colour when its
// own rescue walk ends, and every member's does after a floor change. A character who joins
// without becoming the follower would simply vanish, so its head flies from where it stood
// into its place in the bar and lights there. The number keys 1 to 8 choose the head in that
// place of the bar, as a press on it would.
// It is a lifecycle participant (Priority 4) living in the persistent scene.
//
// Children: the heads (any depth, hierarchy order), "btn_cheat", "icon_book", "flyingHead" (an
// Image drawn over the heads, inactive at rest); all optional.
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/InitializationBaseClass.h"
#include "Platform/Engine.h"

class ProfileGUI;

class ProfileManager : public InitializationBaseClass {
public:
    // --- wiring, found in GetAllProfiles ---
    std::vector<ProfileGUI*> profileGUIs;  ///< every head, in hierarchy order (the order of the number keys)
    tf::GameObject* btn_cheat = nullptr;   ///< "btn_cheat"
    tf::GameObject* obj_book = nullptr;    ///< "icon_book"
    ProfileGUI* nowSelected = nullptr;     ///< the head wearing the frame
    tf::Image* flyingHead = nullptr;       ///< "flyingHead": the picture a joining head flies as
    ProfileGUI* headInFlight = nullptr;    ///< the head whose picture is flying, lit when it lands

    /// Game seconds of a head's flight: paused with the game.
    static constexpr float kFlightSeconds = 0.8f;

    // --- participant ---
    int Priority() const override { return 4; }
    /// GetAllProfiles.
    void GetComponent() override;
    /// ExitGame; every head set up for a new run (only ro_m in colour and selected); the book
    /// icon and the cheat button set for this run.
    void Restart() override;
    /// A flying head lands at once; no head is selected any more.
    void ExitGame() override;
    void BeforeChangeMap() override {}
    /// UpdateAllUI: every member who joined meanwhile comes into colour.
    void AfterChangeMap() override;

    // --- hooks ---
    /// GetComponent, then listens for characters joining and items picked up.
    void Awake() override;
    void OnDestroy() override;
    /// The number keys, in play and while no fade runs.
    void Update() override;

    // --- operations ---
    /// Fills profileGUIs, btn_cheat, obj_book and flyingHead, and selects each head on its OnClick.
    void GetAllProfiles();
    /// Each head enabled exactly when its character is in the team; the selection stays.
    void UpdateAllUI();
    /// The book icon shown exactly while the book is among the player's items.
    void UpdateItemUI();
    /// The cheat button shown when times_end has reached times_end,
    /// in the personal version only.
    void SetBtnCheat();
    /// Moves the frame to `p`.
    void SelectThis(ProfileGUI* p);
    /// The joining character's own head comes into colour (others joining with it wait for
    /// the next UpdateAllUI): at once for the played character's couple partner, who is seen to
    /// become the follower (and when the character is not standing in the floor); for anyone
    /// else once its head has flown there from where the character stands ("FlyHead"). A head
    /// still in the air lands first.
    void CharaEnterTeam(CharaID charaID);
    void EnableProfile(CharaID charaID);
    /// The head in flight, if any, is lit in its place and its picture taken away.
    void LandHead();

    // --- sequences ---
    /// Traces `head-flies <chara>`, plays the flight's sound, then carries the picture of
    /// `head` along an arc from `from` (screen points, `fromSize` across) to the head's place
    /// and size in the bar over kFlightSeconds of game time, and lands it there (LandHead).
    tf::Sequence FlyHead(ProfileGUI* head, tf::Vector2 from, float fromSize);
};
