#pragma once
// Shared by the player tests: the persistent fixture with a player, a follower, the health
// display and an enemy, started up to the menu; fixed steps one at a time; and a stand-in
// for the physics system that moves chosen bodies by their velocity.
#include <string>
#include <vector>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "GameTestSupport.h"

namespace game_test {

/// Moves the objects of the given bodies by velocity x step length on every physics step, so
/// that walking shows without the real physics system.
class MoveBodies : public tf::FrameSystem {
public:
    std::vector<tf::Rigidbody2D*> bodies;
    void PhysicsStep(tf::World&, float seconds) override {
        for (tf::Rigidbody2D* b : bodies) {
            tf::GameObject& o = b->gameObject();
            o.SetPosition(o.position() + tf::Vector3{b->velocity.x * seconds, b->velocity.y * seconds, 0});
        }
    }
};

class PlayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        world().LoadScene("PlayerPersistent");
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).scenes.lastSceneName == "MainMenu" && !Switching(); }))
            << "the first load of the menu never ended";
        ASSERT_NE(world().Single<Player>(), nullptr);
        ASSERT_NE(world().Single<Player>()->partner, nullptr) << "the player finds the follower at /Partner";
    }

    Player& player() { return *world().Single<Player>(); }
    Partner& partner() { return *world().Single<Player>()->partner; }
    tf::Rigidbody2D& playerBody() { return *player().rb; }
    tf::Rigidbody2D& partnerBody() { return *partner().GetComponent<tf::Rigidbody2D>(); }
    tf::Animator& playerAnimator() { return *player().AC->animators.at(0); }
    tf::Animator& partnerAnimator() { return *partner().AC->animators.at(0); }
    tf::Vector3 PlayerPos() { return player().gameObject().position(); }
    tf::Vector3 PartnerPos() { return partner().gameObject().position(); }

    /// Gameplay acts only in play; the tests set it directly instead of running a new game.
    void Play() const { ::Run(world()).game.gameState = GameState::play; }
    /// Runs `n` frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world().RunFrame(world().time().fixedDeltaTime);
    }
    /// Bodies of the player and the follower move by their velocity from now on.
    void MoveTheBodies() {
        physics.bodies = {&playerBody(), &partnerBody()};
        world().AddSystem(physics);
    }
    /// Puts characters straight into the team, as joining would.
    void Team(const std::vector<std::string>& ids) const {
        for (const auto& id : ids)
            if (!Player::IncludeThis(world(), id)) ::Run(world()).player.list_charaIDinTeam.Add(id);
    }

    MoveBodies physics;  // the world, reset in TearDown, goes before it
};

inline ::testing::AssertionResult Near(tf::Vector3 a, tf::Vector3 b, float eps = 1e-4f) {
    if ((a - b).SqrMagnitude() <= eps * eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

}  // namespace game_test
