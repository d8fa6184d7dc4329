#pragma once
// A rescuable character waiting in a floor. When the player walks into its trigger area it
// plays its talk and goes on the ready list; once the talk box hands it over (EnterTeam) it
// walks quickly to the player, raises the join event and leaves the floor. Which of its two
// talks plays depends on who is already in the player's team. Not a lifecycle participant:
// the floor's character list resets it at the start of a run.
#include <string>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class AnimationController;

class PartnerEnterTrigger : public tf::Component {
public:
    // --- scene data ---
    std::vector<CharaID> list_talkCharaID;  ///< all must be in the player's team for the main talk; empty: always
    std::string talkDataID;                 ///< the main talk; empty: none
    std::string talkDataID_other;           ///< played while the main talk cannot play; empty: none

    // --- state ---
    bool playThisTalk = false;        ///< the main talk was started by this character
    bool playThisTalk_other = false;  ///< the alternative talk was started by this character
    bool isMoving = false;            ///< the walk to the player has begun; later contacts are ignored
    tf::Vector3 pos_start{};          ///< world position on creation; Restart puts the character back here
    AnimationController* AC = nullptr;
    tf::Rigidbody2D* rb = nullptr;    ///< kinematic while waiting, dynamic while walking

    // --- hooks ---
    /// Remembers the start position and takes the animation driver and the body.
    void Awake() override;
    /// Only the player's own body ("Player") counts, and only until the walk begins.
    void OnTriggerEnter(const tf::Trigger& other) override;

    // --- operations ---
    /// Puts the character on the ready list unless it is in the player's team already; `ro_b`
    /// only once `va_b` has joined.
    void CheckEnterReadyTeam();
    /// The talk box hands the character over: it starts walking to the player ("MoveToPlayer").
    /// Nothing while the object is inactive.
    void EnterTeam();
    /// Back to waiting at the start position, both talks unplayed.
    void Restart();

    // --- sequences ---
    /// The rescue walk: at most 201 fixed steps towards the player (none when the player is more
    /// than 20 units away or the character is not drawn), one more step, then the join event,
    /// the follower check and the object's deactivation.
    tf::Sequence MoveToPlayer();
};
