// The narration panel's own receiver of touches, in the game's own play interface at the start
// of a run: a tap anywhere on the panel drops the rest of the opening narration; once the panel
// fades out, taps go to the play interface beneath and no longer to it.
#include <algorithm>
#include <string>

#include "Assets/Scripts/BlackTalkPanel.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

class BlackTalkPanelTest : public RealPlayTest {
protected:
    /// Starts a run and waits for the narration's first line on the panel.
    void StartRun() {
        PressStart();
        ASSERT_TRUE(RunUntil([&] { return world().Single<TalkBox>()->blackTalkShown && !world().Single<TalkBox>()->now_content.empty(); }, 900));
        ASSERT_NE(world().Single<TalkBox>()->black->GetComponent<BlackTalkPanel>(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return !::Run(world()).fade.isFading; }, 300)) << "the screen clears over the panel";
    }
    void Tap(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }
    static long NarrationLines() {
        return static_cast<long>(std::count_if(TraceLines().begin(), TraceLines().end(),
                                               [](const std::string& l) { return l.find("line black_start ") != std::string::npos; }));
    }
};

TEST_F(BlackTalkPanelTest, ATapOnThePanelDropsTheRestOfTheNarration) {
    TraceCapture trace;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_FALSE(::Run(world()).time.is_timeOn) << "the countdown waits under the narration";
    Tap({300, 900});  // far from the middle: the panel covers the whole screen
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TalkBox>()->blackTalkShown && ::Run(world()).time.is_timeOn; }, 300));
    EXPECT_EQ(NarrationLines(), 1) << "no narration line starts after the tap";
    EXPECT_TRUE(EventsInOrder({"line black_start 0", "talk ro_m_start"})) << "the run's first talk follows";
    EXPECT_EQ(CountEvents("pause on"), 0);
}

TEST_F(BlackTalkPanelTest, OnceThePanelFadesOutATapGoesToThePlayInterfaceBeneathAndNotToIt) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Tap({960, 540});
    ASSERT_TRUE(world().Single<TalkBox>()->black->activeSelf()) << "the panel is fading out";
    ASSERT_FALSE(world().Single<TalkBox>()->CG_black->interactable);
    const size_t queued = world().Single<TalkBox>()->queue_talkDatas.size();
    ASSERT_GT(queued, 0u) << "the run's first talk is queued";
    TraceCapture trace;
    Tap({100, 900});  // on the pause button beneath the fading panel
    EXPECT_EQ(CountEvents("pause on"), 1) << "the player may act as soon as the fade-out begins";
    EXPECT_EQ(world().Single<TalkBox>()->queue_talkDatas.size(), queued) << "the panel took no second tap: nothing more was dropped";
    EXPECT_EQ(NarrationLines(), 0);
}

}  // namespace
}  // namespace game_test
