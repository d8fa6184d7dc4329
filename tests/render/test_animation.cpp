// Character animation: AnimationController sets the body's velocity and the animators'
// "Horizontal", "Vertical" and "isWalk"; the animator picks its clip from them, keeps the
// facing when the character stands, and takes a new controller while running.
#include <filesystem>
#include <fstream>

#include "Assets/Scripts/AnimationController.h"
#include "Platform/Render/AnimatorController.h"
#include "UiWorld.h"

namespace render_test {
namespace {

// The character has the body on its root and one animator on each of two children, with the
// "Shadow" child switched off. The controller is not added in SetUp, so each test can choose the
// starting direction and the moment of activation.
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
        // StartDirect is set between the two SetEnabled calls because activation reads it. Set
        // after the second call, it would come too late for the first turn.
        c.SetEnabled(false);
        c.StartDirect = start;
        c.SetEnabled(true);  // activation: collects the animators and turns to StartDirect
        return c;
    }
    // Runs the given function once inside a fixed update, where the fixed time step applies to
    // Move_rb. The parameter hides the fixture's Rigidbody2D of the same name.
    void FixedStep(const std::function<void()>& body) {
        struct Stepper : tf::Component {
            std::function<void()> step;
            void FixedUpdate() override {
                // Clearing the function after the call makes it run once, however many fixed
                // updates the two frames hold. Steppers from earlier calls stay on the character
                // and do nothing.
                if (step) step(), step = nullptr;
            }
        };
        auto& s = chara->AddComponent<Stepper>();
        s.step = body;
        ui.Frames(2);
    }

    UiWorld ui;
    // These point into the world held by ui, which owns the objects. They are valid only as long
    // as that world is.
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
    c.Move(0, 1);
    EXPECT_EQ(inactive->GetFloat("Vertical"), 0) << "an animator inactive at activation gets nothing";
}

TEST_F(AnimationTest, MoveRbSetsVelocityFromSpeedAndStepAndFaces) {
    AnimationController& c = Controller();
    FixedStep([&] { c.Move_rb({0.5f, 0}, 400); });
    // 0.5 * 400 * 0.02 = 4: direction times speed times the length of the fixed step.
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
    FixedStep([&] { c.Move_rb({0, 0}, 400); });
    // The two answers differ here on purpose: isStop looks at the velocity, which is zero, while
    // "isWalk" was set by the call to Move_rb.
    EXPECT_TRUE(c.isStop()) << "a zero move leaves the body still";
    EXPECT_TRUE(animator->GetBool("isWalk"));
}

TEST_F(AnimationTest, MoveAndTurnLeaveTheVelocityAlone) {
    AnimationController& c = Controller();
    // Set by hand to a value that none of the calls below would produce, so any write to the
    // velocity is noticed.
    body->velocity = {3, 4};
    c.Go({0, 1});
    EXPECT_TRUE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->GetFloat("Vertical"), 1);
    c.Turn(-1, 0);
    EXPECT_TRUE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->GetFloat("Horizontal"), -1);
    EXPECT_EQ(body->velocity, (tf::Vector2{3, 4}));
}

struct StateCase {
    const char* name;
    bool walk;
    float h, v;
    const char* before;  ///< direction shown before
    const char* state;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }


class AnimatorStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(AnimatorStates, TheParametersPickTheClip) {
    const StateCase& c = GetParam();
    std::string direction = c.before;
    EXPECT_EQ(tf::Animator::ChooseState(c.walk, c.h, c.v, direction), c.state);
}

// The larger of the two sizes picks the axis and its sign the direction: -0.8 against 0.3 is left.
// With 0.5 and -0.5 the sizes are equal, the vertical axis wins and its minus sign means down. In
// the rows with a non-zero vector the direction before differs from the expected one, so merely
// keeping it would fail.
INSTANTIATE_TEST_SUITE_P(Facings, AnimatorStates,
                         ::testing::Values(StateCase{"walkRight", true, 1, 0, "down", "walk_right"},
                                           StateCase{"walkLeftMostly", true, -0.8f, 0.3f, "up", "walk_left"},
                                           StateCase{"idleUp", false, 0.1f, 0.9f, "left", "idle_up"},
                                           StateCase{"tieGoesVertical", true, 0.5f, -0.5f, "left", "walk_down"},
                                           StateCase{"zeroKeepsFacing", false, 0, 0, "left", "idle_left"},
                                           StateCase{"zeroWalkKeepsFacing", true, 0, 0, "up", "walk_up"}),
                         [](const auto& info) { return std::string(info.param.name); });

class AnimatorResources : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests within one process share the name, so TearDown has to remove it.
        root = std::filesystem::temp_directory_path() / ("tf-anim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Anim");
        Write("a", "A");
        Write("b", "B");
        tf::WorldConfig config;
        config.resourcesDir = root.string();
        world = std::make_unique<tf::World>(config);
        tf::GameObject& o = world->CreateScene("S").CreateRoot("Chara");
        renderer = &o.AddComponent<tf::SpriteRenderer>();
        animator = &o.AddComponent<tf::Animator>();
        // The path is relative to resourcesDir and has no extension. The files are written above,
        // before anything asks for them.
        animator->SetController("Anim/a");
    }
    void TearDown() override {
        // The world goes first so that it no longer exists when its resource folder is deleted.
        // The renderer and animator pointers are invalid from here on.
        world.reset();
        std::filesystem::remove_all(root);
    }
    // The prefix starts every frame name, so a sprite tells which controller it came from: "A"
    // gives "A0" and "A1" for idle_down, "Aw0" and "Aw1" for walk_left. The stream is a temporary,
    // so the file is closed and complete when the statement ends.
    void Write(const std::string& name, const std::string& prefix) {
        std::ofstream(root / "Anim" / (name + ".json"))
            << R"({"pixelsPerUnit":16,"pivot":[0.5,0],"clips":{)"
            << R"("idle_down":{"fps":2,"loop":true,"frames":[")" << prefix << R"(0",")" << prefix << R"(1"]},)"
            << R"("walk_left":{"fps":4,"loop":false,"frames":[")" << prefix << R"(w0",")" << prefix << R"(w1"]}}})";
    }
    void Frames(int n) {
        // An eighth of a second is exact in binary, so adding it up brings no rounding error at
        // the moments when a frame changes.
        for (int i = 0; i < n; ++i) world->RunFrame(0.125);
    }
    std::filesystem::path root;
    std::unique_ptr<tf::World> world;
    tf::SpriteRenderer* renderer = nullptr;
    tf::Animator* animator = nullptr;
};

TEST_F(AnimatorResources, FramesAdvanceWithGameTimeAndLoopOrHold) {
    Frames(1);
    EXPECT_EQ(renderer->sprite, "A0");
    EXPECT_EQ(renderer->pixelsPerUnit, 16);
    Frames(4);  // 0.5 s at 2 fps
    EXPECT_EQ(renderer->sprite, "A1");
    // Another half second leads to index 2, which wraps to 0 in a clip of two frames.
    Frames(4);
    EXPECT_EQ(renderer->sprite, "A0") << "idle loops";
    animator->SetBool("isWalk", true);
    animator->SetFloat("Horizontal", -1);
    Frames(1);
    EXPECT_EQ(animator->state(), "walk_left");
    EXPECT_EQ(renderer->sprite, "Aw0") << "a new state starts at its first frame";
    // Eight frames are one second, or index 4 at 4 fps. A looping clip would be back at "Aw0"
    // then, so "Aw1" can only come from holding.
    Frames(8);
    EXPECT_EQ(renderer->sprite, "Aw1") << "a clip that does not loop holds its last frame";
}

TEST_F(AnimatorResources, TheControllerCanBeReplacedWhileRunning) {
    animator->SetFloat("Vertical", -1);
    Frames(2);
    animator->SetController("Anim/b");
    // Checked before another frame runs, so SetController itself has to update the renderer.
    EXPECT_EQ(renderer->sprite, "B0") << "shown at once";
    EXPECT_EQ(animator->GetFloat("Vertical"), -1) << "parameters are kept";
    // A controller that cannot be found does not throw. It leaves the animator without a sprite.
    animator->SetController("Anim/missing");
    Frames(1);
    EXPECT_EQ(animator->currentSprite(), "");
}

TEST(AnimatorControllerFile, MalformedFilesAreRejected) {
    // The rejected inputs are a list at the top level, a clip without frames and a pivot with one
    // number instead of two.
    EXPECT_THROW(tf::ParseAnimatorController("[1]"), std::exception);
    EXPECT_THROW(tf::ParseAnimatorController(R"({"clips":{"idle_down":{"fps":3}}})"), std::exception);
    EXPECT_THROW(tf::ParseAnimatorController(R"({"pivot":[1],"clips":{}})"), std::exception);
    // Leaves out fps, loop, pivot and pixelsPerUnit, which are therefore optional. With a single
    // frame, any time gives "x", whether the clip loops or holds.
    const auto d = tf::ParseAnimatorController(R"({"clips":{"idle_up":{"frames":["x"]}}})");
    ASSERT_NE(d.Find("idle_up"), nullptr);
    EXPECT_EQ(d.Find("idle_up")->FrameAt(100), "x");
    EXPECT_EQ(d.pixelsPerUnit, 32) << "defaults";
}

}  // namespace
}  // namespace render_test
