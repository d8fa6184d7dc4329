// The screen fade: how long a fade lasts from any alpha, when the fading flag is set and
// cleared, the loading text after a real second of black, and the instant black of SetFade.
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/RunState.h"
#include "FlowTestSupport.h"

namespace flow_test {
namespace {

// Drives a FadeCanvas frame by frame in a small world that holds only the canvas, its panel and
// the loading text. Tests set alpha or the duration directly, start _FadeTo() as a sequence and
// advance the world while watching the sequence's handle. The fading flag is read from the world's
// run state, while alpha and blocksInput are read from the component. Starting a sequence already
// runs its first step, so some results are checked before any frame has passed.
class FadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::Scene& s = g.world->CreateScene("Persistent");
        tf::GameObject& root = s.CreateRoot("FadeCanvas");
        tf::GameObject& panel = s.CreateRoot("Panel");
        panel.SetParent(&root);
        loadingText = &s.CreateRoot("LoadingText");
        loadingText->SetParent(&panel);
        // Added once the hierarchy is complete: the component is handed no reference to the
        // loading text and has to find it by itself.
        fade = &root.AddComponent<FadeCanvas>();
        g.Frames(1);  // a frame behind us, so the first step has a frame's time
    }

    /// Starts a fade to `to` and counts the frames until it has ended.
    int FramesOfFade(float to) {
        const tf::SequenceHandle h = fade->StartSequence(fade->_FadeTo(to));
        int frames = 0;
        // The limit turns a fade that never ends into a wrong count of 1000 instead of a hanging
        // test.
        while (h.IsRunning() && frames < 1000) {
            g.Frames(1);
            ++frames;
        }
        return frames;
    }

    GameWorld g;
    FadeCanvas* fade = nullptr;
    tf::GameObject* loadingText = nullptr;
};

struct DurationCase {
    const char* name;
    float duration, from, to;
    int frames;  ///< at 60 frames per second: duration plus one frame
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class FadeDurationTest : public FadeTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(FadeDurationTest, LastsItsDurationPlusOneFrameWhateverAlphaItStartsFrom) {
    const DurationCase& c = GetParam();
    fade->fadeDuration = c.duration;
    fade->alpha = c.from;
    EXPECT_EQ(FramesOfFade(c.to), c.frames);
    EXPECT_NEAR(fade->alpha, c.to, 1e-6);
}

// Half the distance takes the same 31 frames as the whole, since the speed follows from distance
// and duration: 1 / 0.5 s is 2 per second, 0.5 / 0.5 s is 1 per second. A fade to the alpha it
// already has ends after 1 frame, and one without duration after 2.
INSTANTIATE_TEST_SUITE_P(Fades, FadeDurationTest,
                         ::testing::Values(DurationCase{"ClearToBlack", 0.5f, 0, 1, 31},
                                           DurationCase{"HalfToBlack", 0.5f, 0.5f, 1, 31},
                                           DurationCase{"BlackToClear", 0.5f, 1, 0, 31},
                                           DurationCase{"QuarterSecond", 0.25f, 0.2f, 0, 16},
                                           DurationCase{"ToTheAlphaItHas", 0.5f, 1, 1, 1},
                                           DurationCase{"ClearToClear", 0.5f, 0, 0, 1},
                                           DurationCase{"NoDuration", 0, 0, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeTest, StepsByTheSpeedTakenAtItsStart) {
    fade->alpha = 0;
    fade->StartSequence(fade->_FadeTo(1));
    EXPECT_NEAR(fade->alpha, 1.0f / 30, 1e-6) << "one frame's step at 60 frames per second";
    g.Frames(1);
    // The second step is as large as the first. A speed taken anew from the remaining 29/30 would
    // give a step of about 0.0322 and an alpha near 0.0656 instead of 0.0667.
    EXPECT_NEAR(fade->alpha, 2.0f / 30, 1e-6);
}

TEST_F(FadeTest, TheFlagIsSetFromTheStartAndClearedOnlyWhenAFadeToClearEnds) {
    fade->alpha = 0;
    const tf::SequenceHandle toBlack = fade->StartSequence(fade->_FadeTo(1));
    EXPECT_TRUE(::Run(*g.world).fade.isFading);
    EXPECT_TRUE(fade->blocksInput);
    ASSERT_TRUE(g.RunUntil([&] { return !toBlack.IsRunning(); }));
    EXPECT_TRUE(::Run(*g.world).fade.isFading) << "black keeps the flag";

    // This fade goes towards clear but stops halfway, which shows that the target of 0 counts, not
    // the direction.
    const tf::SequenceHandle toHalf = fade->StartSequence(fade->_FadeTo(0.5f));
    ASSERT_TRUE(g.RunUntil([&] { return !toHalf.IsRunning(); }));
    EXPECT_TRUE(::Run(*g.world).fade.isFading) << "only a fade to 0 clears it";

    const tf::SequenceHandle toClear = fade->StartSequence(fade->_FadeTo(0));
    bool clearedEarly = false;
    ASSERT_TRUE(g.RunUntil([&] {
        // Looks at the flag after each frame of the running fade, so a clearing before the end is
        // caught even if the flag were set again later.
        if (toClear.IsRunning() && !::Run(*g.world).fade.isFading) clearedEarly = true;
        return !toClear.IsRunning();
    }));
    EXPECT_FALSE(clearedEarly);
    EXPECT_FALSE(::Run(*g.world).fade.isFading);
    EXPECT_FALSE(fade->blocksInput);
}

TEST_F(FadeTest, SetFadeIsBlackAtOnceAndLeavesTheFlagClear) {
    fade->alpha = 0;
    fade->SetFade();
    EXPECT_EQ(fade->alpha, 1);
    // Input is blocked although the flag is clear, so the two can't stand in for each other.
    EXPECT_TRUE(fade->blocksInput);
    EXPECT_FALSE(::Run(*g.world).fade.isFading);
    g.Frames(3);
    EXPECT_FALSE(::Run(*g.world).fade.isFading);
}

TEST_F(FadeTest, TheLoadingTextShowsOneRealSecondAfterBlackEvenWhenTheGameIsPaused) {
    EXPECT_FALSE(loadingText->activeSelf()) << "hidden on creation";
    fade->alpha = 0;
    const tf::SequenceHandle toBlack = fade->StartSequence(fade->_FadeTo(1));
    ASSERT_TRUE(g.RunUntil([&] { return !toBlack.IsRunning(); }));
    // Paused only after black is reached, because a pause would hold the fade itself. The text's
    // wait must go on regardless: 59 frames of 1/60 s fall just short of a second, and the 60th
    // completes it.
    g.world->SetTimeScale(0);
    g.Frames(59);
    EXPECT_FALSE(loadingText->activeSelf());
    g.Frames(1);
    EXPECT_TRUE(loadingText->activeSelf());

    g.world->SetTimeScale(1);
    fade->StartSequence(fade->_FadeTo(0));
    // No frame has run since the fade started, so the hiding belongs to its first step.
    EXPECT_FALSE(loadingText->activeSelf()) << "a fade to clear hides it at once";
}

TEST_F(FadeTest, AFadeToClearStartedWithinTheSecondKeepsTheLoadingTextHidden) {
    fade->alpha = 0;
    const tf::SequenceHandle toBlack = fade->StartSequence(fade->_FadeTo(1));
    ASSERT_TRUE(g.RunUntil([&] { return !toBlack.IsRunning(); }));
    // Half of the second has passed when the new fade starts. The 120 frames after it run well
    // past the moment the text would have appeared.
    g.Frames(30);
    fade->StartSequence(fade->_FadeTo(0));
    g.Frames(120);
    EXPECT_FALSE(loadingText->activeSelf());
}

TEST_F(FadeTest, APausedGameHoldsEveryFadeEvenOneOfNoDuration) {
    for (const float duration : {0.5f, 0.0f}) {
        SCOPED_TRACE(duration);
        fade->fadeDuration = duration;
        // Needed for the second pass, since the first leaves alpha at 1 and a fade to 1 would have
        // nothing to do.
        fade->alpha = 0;
        g.world->SetTimeScale(0);
        // The first step runs inside StartSequence() with the latest frame's time. Without this
        // paused frame it would still use 1/60 s and move alpha at once.
        g.Frames(1);
        const tf::SequenceHandle h = fade->StartSequence(fade->_FadeTo(1));
        g.Frames(10);
        EXPECT_EQ(fade->alpha, 0);
        EXPECT_TRUE(h.IsRunning());
        g.world->SetTimeScale(1);
        ASSERT_TRUE(g.RunUntil([&] { return !h.IsRunning(); }, 60));
        EXPECT_EQ(fade->alpha, 1);
    }
}

}  // namespace
}  // namespace flow_test
