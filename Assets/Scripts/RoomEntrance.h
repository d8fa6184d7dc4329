#pragma once
// One per room, on a child of the room object whose siblings are the room's parts. The room is
// drawn closed (roof on, walls opaque, contents hidden) until the player or the follower walks
// into this object's trigger area; it closes again half a second of game time after the last
// of them has left. A lifecycle participant of its floor (Priority 7).
#include <string>
#include <vector>

#include "Assets/Scripts/InitializationBaseClass.h"

class RoomEntrance : public InitializationBaseClass {
public:
    /// Game seconds between a leave and the look that decides whether the room closes.
    static constexpr float kCloseDelay = 0.5f;

    // --- scene data ---
    tf::Color color_hide{1, 1, 1, 0.8f};  ///< tint of the outer walls and the door while shown
    tf::Color color_normal{1, 1, 1, 1};   ///< their tint while hidden
    bool isSecretRoom = false;  ///< while shown, "secretRoomCore/door" below the room's parent is drawn too
    bool isStartRoom = false;   ///< the run starts in this room: shown at a restart
    std::string charaID;        ///< the character waiting here ("/MapCheck/Charas/<id>"); empty: none
    std::string itemID;         ///< the item lying here ("/MapCheck/Items/<id>"); empty: none

    // --- the room's parts (any may be missing) ---
    tf::GameObject* roof = nullptr;                ///< sibling "Roof"
    std::vector<tf::SpriteRenderer*> outside_walls;  ///< every sprite at or below sibling "outside_wall"
    tf::GameObject* inside_wall = nullptr;         ///< sibling "inside_wall"
    tf::SpriteRenderer* door = nullptr;            ///< sprite of sibling "door"
    tf::GameObject* floor = nullptr;               ///< sibling "Floor"
    tf::SpriteRenderer* chara = nullptr;
    tf::SpriteRenderer* item = nullptr;

    // --- state ---
    int personNum = 0;        ///< "Player" and "Partner" bodies inside the area
    bool isChecking = false;  ///< a close check is pending

    // --- participant ---
    int Priority() const override { return 7; }
    void GetComponent() override;
    /// Drops a pending close check, then shows the room if it is the start room, else hides it.
    void Restart() override;
    /// Drops a pending close check.
    void ExitGame() override { StopCheckClose(); }
    void BeforeChangeMap() override { StopCheckClose(); }
    /// Every room of a newly entered floor starts hidden.
    void AfterChangeMap() override { HideRoom(); }

    // --- hooks ---
    /// Leaves the participant list and drops a pending close check.
    void OnDisable() override;
    void OnTriggerEnter(const tf::Trigger& other) override;
    void OnTriggerExit(const tf::Trigger& other) override;

    // --- operations ---
    /// Roof off, walls and door see-through, inner wall, floor, character and item shown.
    void ShowRoom();
    /// The exact reverse of ShowRoom.
    void HideRoom();

    // --- sequences ---
    /// "CheckClose": marks the check pending, waits kCloseDelay game seconds, hides the room if
    /// nobody is inside by then, and clears the mark (also when stopped at its wait).
    tf::Sequence CheckClose();

private:
    void SetShown(bool shown);
    void StopCheckClose();
    /// The room object's name, for the trace.
    std::string RoomName() const;
};
