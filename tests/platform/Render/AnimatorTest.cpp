// Character animation below the game: the animator picks its clip from "Horizontal",
// "Vertical" and "isWalk", keeps the facing when the character stands, advances its frames
// with game time, and takes a new controller while running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/Engine.h"
#include "Platform/Render/AnimatorController.h"

namespace tf::test {
namespace {

// One row of ChooseState input with the state name expected back; `before` matters only where
// neither axis gives a direction.
struct StateCase {
    const char* name;
    bool walk;
    float h, v;
    const char* before;  ///< direction shown before
    const char* state;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of StateCase;
// without it a failure would dump the struct's raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }


class AnimatorStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(AnimatorStates, TheParametersPickTheClip) {
    const StateCase& c = GetParam();
    std::string direction = c.before;
    EXPECT_EQ(tf::Animator::ChooseState(c.walk, c.h, c.v, direction), c.state);
}

// The walk flag picks the prefix and the axis of larger magnitude the facing: -0.8 beats 0.3, so
// the result is walk_left. At 0.5 against -0.5 the vertical axis wins and its sign gives
// walk_down. The names become part of the test names, so they must be unique and free of spaces.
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
        // The process id keeps test processes running at the same time out of each other's folder.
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
        animator->SetController("Anim/a");
    }
    void TearDown() override {
        // The world owns the object behind `renderer` and `animator`, so both pointers dangle from
        // here on.
        world.reset();
        std::filesystem::remove_all(root);
    }
    // Prefix "A" yields the frames A0 and A1 for idle_down, Aw0 and Aw1 for walk_left, so a sprite
    // name tells file, clip and frame. The stream is a temporary: it is closed, and the file
    // complete, when the statement ends.
    void Write(const std::string& name, const std::string& prefix) {
        std::ofstream(root / "Anim" / (name + ".json"))
            << R"({"pixelsPerUnit":16,"pivot":[0.5,0],"clips":{)"
            << R"("idle_down":{"fps":2,"loop":true,"frames":[")" << prefix << R"(0",")" << prefix << R"(1"]},)"
            << R"("walk_left":{"fps":4,"loop":false,"frames":[")" << prefix << R"(w0",")" << prefix << R"(w1"]}}})";
    }
    // A step of 0.125 is exact in binary, so the summed times carry no rounding error at frame
    // boundaries.
    void Frames(int n) {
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
    Frames(4);
    EXPECT_EQ(renderer->sprite, "A0") << "idle loops";
    animator->SetBool("isWalk", true);
    animator->SetFloat("Horizontal", -1);
    Frames(1);
    EXPECT_EQ(animator->state(), "walk_left");
    EXPECT_EQ(renderer->sprite, "Aw0") << "a new state starts at its first frame";
    // One more second is four frame lengths at 4 fps, far past the second frame; a looping clip
    // would be back at Aw0 here.
    Frames(8);
    EXPECT_EQ(renderer->sprite, "Aw1") << "a clip that does not loop holds its last frame";
}

TEST_F(AnimatorResources, TheControllerCanBeReplacedWhileRunning) {
    animator->SetFloat("Vertical", -1);
    Frames(2);
    // No world frame runs before the next check, so SetController itself has to update the
    // renderer.
    animator->SetController("Anim/b");
    EXPECT_EQ(renderer->sprite, "B0") << "shown at once";
    EXPECT_EQ(animator->GetFloat("Vertical"), -1) << "parameters are kept";
    // A controller that does not exist must not throw; it leaves the animator without a sprite.
    animator->SetController("Anim/missing");
    Frames(1);
    EXPECT_EQ(animator->currentSprite(), "");
}

TEST(AnimatorControllerFile, MalformedFilesAreRejected) {
    EXPECT_THROW(tf::ParseAnimatorController("[1]"), std::exception);
    EXPECT_THROW(tf::ParseAnimatorController(R"({"clips":{"idle_down":{"fps":3}}})"), std::exception);
    EXPECT_THROW(tf::ParseAnimatorController(R"({"pivot":[1],"clips":{}})"), std::exception);
    const auto d = tf::ParseAnimatorController(R"({"clips":{"idle_up":{"frames":["x"]}}})");
    // Stops the test on null, since the next line dereferences the result.
    ASSERT_NE(d.Find("idle_up"), nullptr);
    // With a single frame, time 100 gives "x" whether the clip loops or holds.
    EXPECT_EQ(d.Find("idle_up")->FrameAt(100), "x");
    EXPECT_EQ(d.pixelsPerUnit, 32) << "defaults";
}

}  // namespace
}  // namespace tf::test
