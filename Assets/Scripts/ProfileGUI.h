#pragma once
// One head of the team profile bar. A team member's head is in colour and can be pressed to
// play that character; a character not yet rescued shows a dark silhouette and takes no press.
// The frame over the coloured head marks the character being played; the bar (ProfileManager)
// decides which head wears it.
//
// Children, all optional (a missing one is simply not drawn):
//   "black_head"           Image: the silhouette, drawn while the head is disabled
//   "color_all"            the coloured head and its frame, shown while the head is enabled;
//                          its local position dips from Settings::avatar_normal to
//                          Settings::avatar_down while it is pressed
//   "color_all/selected"   Image: the frame
// The head's own object should carry a raycast-target graphic, so that a press on a silhouette
// is taken here (and ignored) instead of reaching the joystick below the bar.
#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/EventHandle.h"
#include "Platform/Engine.h"

class ProfileGUI : public tf::Component, public tf::PointerHandler {
public:
    // --- wiring, found on creation ---
    tf::Image* black_head = nullptr;
    tf::GameObject* color_all = nullptr;
    tf::Image* selected = nullptr;

    // --- scene data and state ---
    CharaID charaID = CharaID::ro_m;  ///< the character of this head
    bool beEnabled = false;           ///< a team member: in colour and pressable
    /// Raised with this head when an enabled head is released (or chosen by its number key).
    GameEvent<ProfileGUI*> OnClick;

    // --- hooks ---
    /// Takes black_head, color_all and selected.
    void Awake() override;
    /// An enabled head dips and plays the confirmation sound; a silhouette does nothing.
    void OnPointerDown(const tf::PointerEvent&) override;
    /// An enabled head switches the protagonist to its character, rises again and raises
    /// OnClick; a silhouette does nothing.
    void OnPointerUp(const tf::PointerEvent&) override;

    // --- operations ---
    /// The coloured part at Settings::avatar_down; the confirmation sound.
    void UpdateUI_down();
    /// The coloured part at Settings::avatar_normal.
    void UpdateUI_normal();
    /// Enabled: colour shown, silhouette hidden, presses taken; disabled: the reverse.
    void EnableSelf(bool enable);
    /// A new run's head: at rest, no frame; only ro_m enabled, and it raises OnClick so that
    /// the bar selects it.
    void Intitialize();
    /// Draws the frame or not.
    void isSelected(bool seleced);
    /// A whole press at once, as a number key gives it: down, then up. A silhouette ignores it.
    void Choose();

private:
    /// What the release of an enabled head does.
    void Release();
};
