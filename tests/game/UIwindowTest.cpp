// The pop-up windows on a fixture: the fold's heights step by step, its real-time pace whatever
// the time scale, controls untouchable until the unfold ends, and a window shown again after a
// close or during a fold.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/UIwindow.h"
#include "PopupTestSupport.h"

namespace game_test {
namespace {

// --- the fold ---

struct FoldCase {
    const char* name;
    float duringTime;
    bool show;
    std::vector<float> heights;  ///< after the set-up, after each step, after the extra wait, the final one
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

/// The set-up height, `count` animated heights from `from` by `step`, the last of them again
/// through the extra wait, then the final height.
std::vector<float> Ramp(float from, float step, int count, float set_up, float last) {
    std::vector<float> out{set_up};
    for (int k = 0; k < count; ++k) out.push_back(from + step * static_cast<float>(k));
    out.push_back(out.back());
    out.push_back(last);
    return out;
}

class PopupFoldTest : public PopupTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(PopupFoldTest, TheContentTakesOneHeightPerRealTimeStepAndEndsAtItsFinalHeight) {
    const FoldCase& c = GetParam();
    window->duringTime = c.duringTime;
    if (!c.show) {
        window->Show();
        FoldFrames(40);
        ASSERT_EQ(window->state(), FoldState::open);
    }
    world().SetTimeScale(0);  // the fold runs on real time: paused, it still moves

    std::vector<float> seen;
    if (c.show) window->Show();
    else window->Close();
    seen.push_back(Height(window->RT_self));
    for (size_t i = 1; i < c.heights.size(); ++i) {
        FoldFrames(1);
        seen.push_back(Height(window->RT_self));
    }
    ASSERT_EQ(seen.size(), c.heights.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.heights[i], 1e-3) << "after " << i << " steps";
    EXPECT_EQ(window->state(), c.show ? FoldState::open : FoldState::folded);
    EXPECT_EQ(window->CG_self->alpha, c.show ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, PopupFoldTest,
    ::testing::Values(
        // The content of "Window" is 210 high and folds to 10: 200 units of motion. 25 steps of
        // 8: the first visible height is (210 - 10) / 25, the last animated one 200.
        FoldCase{"UnfoldHalfASecond", 0.5f, true, Ramp(8, 8, 25, 10, 210)},
        FoldCase{"FoldHalfASecond", 0.5f, false, Ramp(192, -8, 25, 210, 10)},
        FoldCase{"UnfoldATenth", 0.1f, true, Ramp(40, 40, 5, 10, 210)},
        FoldCase{"FoldATenth", 0.1f, false, Ramp(160, -40, 5, 210, 10)},
        // No steps: the set-up height holds for two waits, then the final one.
        FoldCase{"UnfoldAtOnce", 0.0f, true, {10, 10, 210}},
        FoldCase{"FoldAtOnce", 0.0f, false, {210, 210, 10}},
        // 0.03 s is one and a half steps: cut to one.
        FoldCase{"UnfoldOneStep", 0.03f, true, {10, 200, 200, 210}}),
    [](const auto& info) { return std::string(info.param.name); });

class PopupPaceTest : public PopupTest, public ::testing::WithParamInterface<float> {};

TEST_P(PopupPaceTest, AnUnfoldTakesTheSameFramesAtEveryTimeScale) {
    // At 60 frames a second each 0.02 s wait takes two frames: 25 steps and the two waits
    // around them make 54 frames.
    world().SetTimeScale(GetParam());
    window->Show();
    int frames = 0;
    while (window->state() != FoldState::open && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 54);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PopupPaceTest, ::testing::Values(0.0f, 0.5f, 1.0f),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param * 10)); });

TEST_F(PopupTest, AWindowsControlsStayHiddenAndUntouchableUntilTheUnfoldHasEnded) {
    window->Show();
    EXPECT_EQ(window->CG_self->alpha, 1);
    EXPECT_EQ(world().Single<BGM>()->LastEffect(), "hint");
    for (int i = 0; i < 27; ++i) {  // the set-up wait, 25 steps, the extra wait
        EXPECT_FALSE(window->CG_self->interactable) << "step " << i;
        EXPECT_FALSE(window->CG_self->blocksRaycasts) << "step " << i;
        EXPECT_FALSE(window->btn->activeSelf()) << "step " << i;
        FoldFrames(1);
    }
    EXPECT_TRUE(window->CG_self->interactable);
    EXPECT_TRUE(window->CG_self->blocksRaycasts);
    EXPECT_TRUE(window->btn->activeSelf());

    window->Close();
    EXPECT_FALSE(window->btn->activeSelf());
    EXPECT_FALSE(window->CG_self->interactable) << "a folding window takes no touches";
    FoldFrames(27);
    EXPECT_EQ(window->CG_self->alpha, 0);
    EXPECT_FALSE(window->CG_self->blocksRaycasts);
}

TEST_F(PopupTest, AWindowShownAgainAfterACloseOrACutOffUnfoldOpensToItsFullHeight) {
    window->Show();
    FoldFrames(30);
    window->Close();
    FoldFrames(30);
    ASSERT_FLOAT_EQ(Height(window->RT_self), 10);
    window->Show();
    FoldFrames(30);
    EXPECT_FLOAT_EQ(Height(window->RT_self), 210) << "the folded height is not the window's height";

    window->Close();
    FoldFrames(10);  // cut off half way by the next Show
    window->Show();
    FoldFrames(30);
    EXPECT_FLOAT_EQ(window->height_max, 210);
    EXPECT_FLOAT_EQ(Height(window->RT_self), 210);
}

TEST_F(PopupTest, AShowDuringAFoldStopsTheFoldSoTheWindowEndsOpenAndVisible) {
    window->Show();
    FoldFrames(30);
    window->Close();
    FoldFrames(5);
    window->Show();
    FoldFrames(60);  // long past where the stopped fold would have cleared the window
    EXPECT_EQ(window->state(), FoldState::open);
    EXPECT_EQ(window->CG_self->alpha, 1);
    EXPECT_TRUE(window->CG_self->interactable);
    EXPECT_FLOAT_EQ(Height(window->RT_self), 210);
}

}  // namespace
}  // namespace game_test
