// The pop-up windows on a fixture: the fold's heights step by step, its real-time pace whatever
// the time scale, controls untouchable until the unfold ends, a window shown again after a
// close; the notice window pausing and resuming the countdown and the fixed steps, opened once
// per run by the player alone and only in play, closed by its button; the three kinds of UI
// motion. The notice in the game's own play interface (confirm key, touches, its layout) is in
// PopupPlayInterfaceTest.cpp.
#include <cmath>

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIAnim.h"
#include "Assets/Scripts/UIwindow.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

/// One fold step a frame: frames of exactly the fold's real-time wait.
constexpr double kFoldFrame = 0.02;

/// Counts the fixed steps; added after the decorations, so it steps after them.
class PopupStepCounter : public tf::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class PopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        world().LoadScene("PopupScene");
        Frames(1);  // the game manager's first frame sets the menu state
        window = world().FindByPath("/UI/Window")->GetComponent<UIwindow>();
        notice = world().Single<AttentionGlobal>();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(notice->RT_self, nullptr);
        ASSERT_NE(notice->btn, nullptr);
        counter = &world().FindScene("PopupScene")->CreateRoot("Steps").AddComponent<PopupStepCounter>();
        Frames(1);  // a new component steps from its first frame on
        GameManager::SetGameState(world(), GameState::play);
        TimeManager::SetTimeOn(world(), true, 1);
    }

    void FoldFrames(int n) {
        for (int i = 0; i < n; ++i) world().RunFrame(kFoldFrame);
    }
    /// Runs frames until `n` more fixed steps have run.
    void Steps(int n) {
        const int target = counter->steps + n;
        while (counter->steps < target) Frames(1);
    }
    static float Height(const tf::RectTransform* rt) { return rt->rect().height; }
    void EnterNotice(const char* area, std::string_view tag = "Player") {
        tf::GameObject* body = world().FindByPath("/Body");
        world().FindByPath(area)->GetComponent<AttentionGlobalTrigger>()->OnTriggerEnter({body, tag});
    }
    /// Opens the notice through a notice area and runs the unfold to its end.
    void OpenNotice() {
        EnterNotice("/NoticeAreaA");
        ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::open; }, 200));
    }
    void PressCloseButton() {
        auto* button = notice->btn->Find("close")->GetComponent<AttentionGlobalButton>();
        button->OnPointerDown({});
        button->OnPointerUp({});
    }

    UIwindow* window = nullptr;
    AttentionGlobal* notice = nullptr;
    PopupStepCounter* counter = nullptr;
};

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

// --- the notice ---

TEST_F(PopupTest, TheNoticeStartsFoldedWithTheHeightItWasLaidOutWith) {
    EXPECT_FLOAT_EQ(notice->height_max, 310);
    EXPECT_EQ(notice->CG_self->alpha, 0) << "the scene left it at 1";
    EXPECT_FALSE(notice->CG_self->interactable);
    EXPECT_FALSE(notice->CG_self->blocksRaycasts);
    EXPECT_FALSE(AttentionGlobal::IsShown(world()));
}

TEST_F(PopupTest, OpenTheNoticePausesTheGameAndClosingItResumesTheCountdownAndTheFixedSteps) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    world().Single<BGM>()->PlayWalkSE(true);
    ASSERT_TRUE(world().Single<BGM>()->audioSource_walk->isPlaying());
    Steps(30);  // 30 of the 50 fixed steps of a tick gathered
    auto* pulse = world().FindByPath("/UI/Pulse")->GetComponent<UIAnim>();
    const float phase = pulse->time();

    EnterNotice("/NoticeAreaA");
    EXPECT_TRUE(::Run(world()).game.isExitTriggered);
    EXPECT_FALSE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 0);
    EXPECT_FALSE(world().Single<BGM>()->audioSource_walk->isPlaying()) << "the footsteps stop";
    EXPECT_EQ(world().Single<BGM>()->LastEffect(), "hint");
    EXPECT_TRUE(AttentionGlobal::IsShown(world()));

    const int steps = counter->steps;
    Frames(300);  // five seconds with the notice open
    EXPECT_EQ(notice->state(), FoldState::open) << "it unfolds on real time";
    EXPECT_EQ(counter->steps, steps) << "no fixed step while paused";
    EXPECT_EQ(::Run(world()).time.time_cost, 0) << "no tick while paused";
    EXPECT_FLOAT_EQ(pulse->time(), phase) << "decorations stand still";

    PressCloseButton();
    EXPECT_EQ(notice->state(), FoldState::folding);
    EXPECT_FALSE(notice->btn->activeSelf());
    Frames(40);
    EXPECT_EQ(counter->steps, steps) << "still paused while it folds";
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::folded; }, 100));
    EXPECT_TRUE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 1);
    EXPECT_EQ(notice->CG_self->alpha, 0);
    EXPECT_FLOAT_EQ(Height(notice->RT_self), 10);
    EXPECT_FALSE(AttentionGlobal::IsShown(world()));
    EXPECT_TRUE(EventsInOrder({"notice open", "notice close"}));
    EXPECT_EQ(CountEvents("notice open"), 1);
    EXPECT_EQ(CountEvents("notice close"), 1);

    // The 30 steps gathered before the pause still count: 20 more make the tick.
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).time.time_cost == 1; }, 100));
    EXPECT_EQ(counter->steps, steps + 20);
    EXPECT_GT(pulse->time(), phase);
}

TEST_F(PopupTest, TheCloseButtonCanOnlyBeUsedOnceTheNoticeIsOpenAndAClosedNoticeClosesNoMore) {
    notice->ShowOrClose(false);
    EXPECT_EQ(notice->state(), FoldState::folded) << "closing a folded notice does nothing";
    EXPECT_EQ(notice->CG_self->alpha, 0);

    EnterNotice("/NoticeAreaA");
    Frames(5);
    EXPECT_FALSE(notice->CG_self->interactable) << "its button takes no press while unfolding";
    EXPECT_FALSE(notice->btn->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::open; }, 200));
    EXPECT_TRUE(notice->CG_self->interactable);
    EXPECT_TRUE(notice->CG_self->blocksRaycasts);
    EXPECT_FLOAT_EQ(Height(notice->RT_self), 310);

    PressCloseButton();
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::folded; }, 200));
    TimeManager::SetTimeOn(world(), false, 1);  // as the narration panel would
    notice->ShowOrClose(false);
    Frames(100);
    EXPECT_FALSE(::Run(world()).time.is_timeOn) << "a second close switches nothing on";
}

// --- the notice areas ---

struct AreaCase {
    const char* name;
    std::string_view tag;
    GameState state;
    bool fading;
    bool opens;
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class PopupAreaTest : public PopupTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(PopupAreaTest, OnlyThePlayerInPlayOutsideAFadeOpensTheNotice) {
    const AreaCase& c = GetParam();
    ::Run(world()).game.gameState = c.state;
    ::Run(world()).fade.isFading = c.fading;
    EnterNotice("/NoticeAreaA", c.tag);
    EXPECT_EQ(AttentionGlobal::IsShown(world()), c.opens);
    EXPECT_EQ(::Run(world()).game.isExitTriggered, c.opens);
    EXPECT_EQ(world().time().timeScale, c.opens ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, PopupAreaTest,
    ::testing::Values(AreaCase{"Player", "Player", GameState::play, false, true},
                      AreaCase{"Follower", "Partner", GameState::play, false, false},
                      AreaCase{"Untagged", "Untagged", GameState::play, false, false},
                      AreaCase{"NewGame", "Player", GameState::newGame, false, false},
                      AreaCase{"MainMenu", "Player", GameState::mainMenu, false, false},
                      AreaCase{"Score", "Player", GameState::score, false, false},
                      // Paused, the fade would stand still with its cover over the notice.
                      AreaCase{"DuringAFade", "Player", GameState::play, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, APlayerPlacedInsideDuringAFadeGetsTheNoticeOnceTheFadeHasEnded) {
    ::Run(world()).fade.isFading = true;
    tf::GameObject* body = world().FindByPath("/Body");
    auto* area = world().FindByPath("/NoticeAreaA")->GetComponent<AttentionGlobalTrigger>();
    area->OnTriggerEnter({body, "Player"});
    area->OnTriggerStay({body, "Player"});
    EXPECT_FALSE(AttentionGlobal::IsShown(world()));
    ::Run(world()).fade.isFading = false;
    area->OnTriggerStay({body, "Player"});
    EXPECT_TRUE(AttentionGlobal::IsShown(world()));
}

TEST_F(PopupTest, TheNoticeOpensOncePerRunWhicheverAreaComesFirstAndAgainAfterANewGame) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    OpenNotice();
    PressCloseButton();
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::folded; }, 200));

    EnterNotice("/NoticeAreaA");
    EnterNotice("/NoticeAreaB");
    Frames(60);
    EXPECT_FALSE(AttentionGlobal::IsShown(world())) << "the run has had its notice";
    EXPECT_EQ(world().time().timeScale, 1);
    EXPECT_EQ(CountEvents("notice open"), 1);

    world().Single<GameManager>()->Restart();  // a new game clears the mark (no switcher here)
    EXPECT_FALSE(::Run(world()).game.isExitTriggered);
    GameManager::SetGameState(world(), GameState::play);
    EnterNotice("/NoticeAreaB");
    EXPECT_TRUE(AttentionGlobal::IsShown(world()));
    EXPECT_EQ(CountEvents("notice open"), 2);
}

TEST_F(PopupTest, ANoticeTakenAwayWhileOpenLeavesTheGameGoing) {
    OpenNotice();
    notice->gameObject().SetActive(false);
    EXPECT_FALSE(AttentionGlobal::IsShown(world()));
    EXPECT_TRUE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 1);
}

// --- UI motion ---

float Pulse(float phase) { return std::clamp(std::sin(phase) + 0.5f, 0.0f, 1.0f); }

TEST_F(PopupTest, APulseRepeatsEvery63StepsAndIsFullyShownAndHiddenForAThirdEach) {
    auto* pulse = world().FindByPath("/UI/Pulse")->GetComponent<UIAnim>();
    auto* group = pulse->CG;
    ASSERT_NE(group, nullptr);
    pulse->set_time(0);
    std::vector<float> cycle;
    int full = 0, hidden = 0;
    for (int k = 1; k <= 63; ++k) {
        Steps(1);
        cycle.push_back(group->alpha);
        full += group->alpha == 1;
        hidden += group->alpha == 0;
    }
    EXPECT_NEAR(cycle[0], Pulse(0.1f), 1e-5);
    EXPECT_NEAR(cycle[14], 1, 1e-6) << "sin 1.5 + 0.5 is kept at 1";
    EXPECT_EQ(cycle[46], 0) << "sin 4.7 + 0.5 is kept at 0";
    EXPECT_EQ(pulse->time(), 0) << "step 63 would pass 2π: the phase starts again";
    EXPECT_NEAR(cycle[62], 0.5f, 1e-6);
    EXPECT_NEAR(full, 21, 1) << "a third of the cycle fully shown";
    EXPECT_NEAR(hidden, 21, 1) << "a third fully hidden";
    for (int k = 0; k < 63; ++k) {
        Steps(1);
        EXPECT_NEAR(group->alpha, cycle[static_cast<size_t>(k)], 1e-4) << "step " << k + 1 << " of the second cycle";
    }
}

TEST_F(PopupTest, ASwayMovesAboutItsRestPositionAndASpinMovesNothing) {
    auto* sway = world().FindByPath("/UI/Sway")->GetComponent<UIAnim>();
    auto* spin = world().FindByPath("/UI/Spin")->GetComponent<UIAnim>();
    auto* swayRect = sway->GetComponent<tf::RectTransform>();
    auto* spinRect = spin->GetComponent<tf::RectTransform>();
    EXPECT_EQ(sway->pos_center, (tf::Vector2{600, -400})) << "its laid-out position";
    const tf::Vector2 spinAt = spinRect->localPosition();
    sway->set_time(0);
    for (int k = 1; k <= 20; ++k) {
        Steps(1);
        const float wave = std::sin(0.1f * static_cast<float>(k));
        const tf::Vector2 at = swayRect->localPosition();
        EXPECT_NEAR(at.x, 600 + 30 * wave, 1e-3) << "step " << k;
        EXPECT_NEAR(at.y, -400 + 10 * wave, 1e-3) << "step " << k;
        EXPECT_EQ(sway->CG->alpha, 0.7f) << "a sway leaves the alpha alone";
    }
    EXPECT_GT(spin->time(), 1.9f) << "its phase runs";
    EXPECT_EQ(spinRect->localPosition(), spinAt);
    EXPECT_EQ(spin->CG->alpha, 0.7f);

    sway->Set_pos_center({100, 50});
    sway->set_time(0);
    Steps(1);
    EXPECT_NEAR(swayRect->localPosition().x, 100 + 30 * std::sin(0.1f), 1e-3);
}

TEST_F(PopupTest, APhaseAboveAFullTurnBecomesZero) {
    auto* pulse = world().FindByPath("/UI/Pulse")->GetComponent<UIAnim>();
    for (const auto& [set, kept] : std::vector<std::pair<float, float>>{{6.2831855f, 6.2831855f}, {6.3f, 0}, {3, 3}, {100, 0}}) {
        pulse->set_time(set);
        EXPECT_EQ(pulse->time(), kept) << set;
    }
}

}  // namespace
}  // namespace game_test
