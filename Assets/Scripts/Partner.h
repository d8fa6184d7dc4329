#pragma once
// The follower: the one avatar drawn behind the player, showing the couple partner of the
// protagonist while that character is in the team. It walks along the player's trail, aiming
// at the trail's oldest point, so it stays that many recorded steps behind. Which character
// it shows, and when, the player decides (Player's team and couple operations).
#include <string>

#include "Platform/Engine.h"

class AnimationController;

class Partner : public tf::Component {
public:
    AnimationController* AC = nullptr;  ///< on the follower's own object
    bool isEnable = false;              ///< shown and following

    // --- hooks ---
    void Awake() override { GetComponent(); }
    void FixedUpdate() override { MoveSelf(); }

    // --- operations ---
    /// The following step: further than 1 unit from its target the follower jumps onto it,
    /// between 0.1 and 1 unit it walks at a speed falling with the distance, nearer it stands.
    /// Only while shown and in play; a fade does not stop it.
    void MoveSelf();
    /// The trail's oldest point, or the player's position while the trail is empty.
    tf::Vector3 GetStartPos() const;
    /// Shows the follower as `charaID` at GetStartPos(), facing the trail's oldest facing.
    void SetChara(const std::string& charaID);
    /// Hides the follower: stopped, at the origin, not following.
    void HidePartner();

    using tf::Component::GetComponent;

private:
    void GetComponent();
};
