// Character animation: AnimationController sets the body's velocity and the animators'
// "Horizontal", "Vertical" and "isWalk", and keeps the facing when the character stands.
#include <functional>
#include <string>

#include "Assets/Scripts/AnimationController.h"
#include "support/UiWorld.h"

namespace game_test {
namespace {

using tf::test::UiWorld;

// Each test gets a character with a body, an active Sprite child and an inactive Shadow child,
// both carrying an animator. The tests add the controller themselves through Controller(), once
// this tree stands, because its animators are collected at activation. They then read velocity and
// animator parameters back directly.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        chara = &scene().CreateRoot("Chara");
        body = &chara->AddComponent<tf::Rigidbody2D>();
        sprite = &AddChild(*chara, "Sprite");
        animator = &sprite->AddComponent<tf::Animator>();
        shadow = &AddChild(*chara, "Shadow");
        inactive = &shadow->AddComponent<tf::Animator>();
        shadow->SetActive(false);
    }
    tf::Scene& scene() { return *ui.world().scenes().front(); }
    tf::GameObject& AddChild(tf::GameObject& parent, const std::string& name) { return parent.CreateChild(name); }
    AnimationController& Controller(tf::Vector2 start = {0, -1}) {
        auto& c = chara->AddComponent<AnimationController>();
        // The object is active, so adding the component can activate it before StartDirect is
        // written. Going off and on again makes the activation under test use the requested
        // direction.
        c.SetEnabled(false);
        c.StartDirect = start;
        c.SetEnabled(true);  // activation: collects the animators and turns to StartDirect
        return c;
    }
    // Runs the callback inside a fixed update, where the fixed step applies. Within this method
    // the name body means the callback, not the Rigidbody2D member.
    void FixedStep(const std::function<void()>& body) {
        struct Stepper : tf::Component {
            std::function<void()> step;
            void FixedUpdate() override {
                // Cleared after its first call, so further fixed steps in the same two frames
                // cannot repeat the move.
                if (step) step(), step = nullptr;
            }
        };
        auto& s = chara->AddComponent<Stepper>();
        s.step = body;
        ui.Frames(2);
    }

    UiWorld ui;
    tf::GameObject* chara = nullptr;
    tf::GameObject* sprite = nullptr;
    tf::GameObject* shadow = nullptr;
    tf::Rigidbody2D* body = nullptr;
    tf::Animator* animator = nullptr;
    tf::Animator* inactive = nullptr;
};

TEST_F(AnimationTest, ActivationCollectsActiveAnimatorsAndTurnsToTheStart) {
    AnimationController& c = Controller({1, 0});
    ASSERT_EQ(c.animators, std::vector<tf::Animator*>{animator});
    EXPECT_EQ(c.rb, body);
    EXPECT_EQ(animator->GetFloat("Horizontal"), 1);
    EXPECT_EQ(animator->GetFloat("Vertical"), 0);
    EXPECT_FALSE(animator->GetBool("isWalk"));
    // Had Shadow's animator been collected, this would set its Vertical to 1.
    c.Move(0, 1);
    EXPECT_EQ(inactive->GetFloat("Vertical"), 0) << "an animator inactive at activation gets nothing";
}

TEST_F(AnimationTest, MoveRbSetsVelocityFromSpeedAndStepAndFaces) {
    AnimationController& c = Controller();
    FixedStep([&] { c.Move_rb({0.5f, 0}, 400); });
    // 0.5 * 400 * 0.02 = 4, with 0.02 as the fixed step.
    EXPECT_FLOAT_EQ(body->velocity.x, 0.5f * 400 * 0.02f);
    EXPECT_FLOAT_EQ(body->velocity.y, 0);
    EXPECT_TRUE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->GetFloat("Horizontal"), 0.5f) << "the unnormalised vector is the facing";
    EXPECT_FALSE(c.isStop());
}

TEST_F(AnimationTest, StopKeepsTheFacingAndIsStopFollowsTheVelocity) {
    AnimationController& c = Controller();
    FixedStep([&] { c.Move_rb({-1, 0}, 300); });
    c.Stop();
    EXPECT_TRUE(c.isStop());
    EXPECT_EQ(body->velocity, (tf::Vector2{0, 0}));
    EXPECT_FALSE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->GetFloat("Horizontal"), -1);
    // isWalk follows the call while isStop follows the velocity, so a zero move leaves both true.
    FixedStep([&] { c.Move_rb({0, 0}, 400); });
    EXPECT_TRUE(c.isStop()) << "a zero move leaves the body still";
    EXPECT_TRUE(animator->GetBool("isWalk"));
}

TEST_F(AnimationTest, MoveAndTurnLeaveTheVelocityAlone) {
    AnimationController& c = Controller();
    // Non-zero on both axes, so a write to either one shows.
    body->velocity = {3, 4};
    c.Go({0, 1});
    EXPECT_TRUE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->GetFloat("Vertical"), 1);
    c.Turn(-1, 0);
    // Still true from Go: Turn changes the facing and leaves the walking flag.
    EXPECT_TRUE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->GetFloat("Horizontal"), -1);
    EXPECT_EQ(body->velocity, (tf::Vector2{3, 4}));
}

}  // namespace
}  // namespace game_test
