#pragma once
// An enemy of a floor: walks its patrol route point by point, waiting at each, and costs the
// player one point of health whenever the player's or the follower's body touches it during
// play. A lifecycle participant of its floor (Priority 1).
#include <vector>

#include "Assets/Scripts/InitializationBaseClass.h"

class AnimationController;

class Enemy : public InitializationBaseClass {
public:
    // --- scene data ---
    /// The patrol route (world units), visited in order and then from the start again. Empty:
    /// the enemy stands still and ignores every lifecycle call; otherwise at least two points
    /// (the scene reader refuses one).
    std::vector<tf::Vector3> Pos_points;

    // --- state ---
    int index = 0;            ///< the point being walked to; 0 when the floor is loaded
    bool isWorking = false;   ///< a patrol sequence has been started and not stopped
    AnimationController* AC = nullptr;

    // --- participant ---
    int Priority() const override { return 1; }
    void GetComponent() override;
    /// From the first point, walking to the second.
    void Restart() override;
    /// Stops patrolling; the enemy stands where it is.
    void ExitGame() override;
    void BeforeChangeMap() override;
    /// Patrols on from where the enemy stands, towards point `index`.
    void AfterChangeMap() override;

    // --- hooks ---
    void OnTriggerEnter(const tf::Trigger& other) override { HurtPlayer(other); }
    /// Every physics step of contact: a player still touching when the blink ends is hurt again.
    void OnTriggerStay(const tf::Trigger& other) override { HurtPlayer(other); }

    // --- sequences ---
    /// One patrol leg, always started as "MoveToPos": walk to point `index`, stand for
    /// time_PointWait_enemy game seconds, then the next leg towards the next point.
    tf::Sequence MoveToPos();

private:
    void HurtPlayer(const tf::Trigger& other);
};
