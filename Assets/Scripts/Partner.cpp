#include "Assets/Scripts/Partner.h"

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"

void Partner::GetComponent() { AC = tf::Component::GetComponent<AnimationController>(); }

void Partner::MoveSelf() {
    if (!isEnable || Run(world()).game.gameState != GameState::play) return;
    const tf::Vector3 target = GetStartPos();
    const tf::Vector3 here = gameObject().position();
    const tf::Vector2 d{target.x - here.x, target.y - here.y};
    if (d.SqrMagnitude() > 1) {
        gameObject().SetPosition(target);  // too far behind to walk: catch up at once
        return;
    }
    if (!AC) return;
    // d is not normalised: the follower slows as it closes on its target.
    if (d.SqrMagnitude() > 0.01f)
        AC->Move_rb(d, Kept(world()).settings.speed_person);
    else
        AC->Stop();
}

tf::Vector3 Partner::GetStartPos() const {
    if (!Run(world()).player.list_playerTrack.empty()) return Run(world()).player.list_playerTrack.front();
    return world().Single<Player>() ? world().Single<Player>()->gameObject().position() : tf::Vector3{};
}

void Partner::SetChara(const std::string& charaID) {
    if (AC) {
        if (!AC->animators.empty()) AC->animators.front()->SetController("Anim/" + charaID);
        // With no trail yet there is no recorded facing: the player's own direction stands in.
        AC->Turn(Run(world()).player.list_playerTrack_drt.empty() ? Run(world()).player.drt_player : Run(world()).player.list_playerTrack_drt.front());
    }
    gameObject().SetPosition(GetStartPos());
    isEnable = true;
}

void Partner::HidePartner() {
    isEnable = false;
    if (AC) AC->Stop();
    gameObject().SetPosition({0, 0, 0});
}
