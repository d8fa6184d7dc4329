// The notice window: in the game's own play interface during a run on the first floor, the
// confirm key closes it without skipping the talk line beneath, touches go to it and not to the
// talk box, and its panel is laid out inside the screen above the talk box; on the pop-up
// fixture, it pauses the game while open and its close button works only once it is open.
#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIAnim.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"
#include "PopupTestSupport.h"

namespace game_test {
namespace {

class PopupPlayInterfaceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        StartUp();
        notice = world().Single<AttentionGlobal>();
        tb = world().Single<TalkBox>();
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(tb, nullptr);
    }
    void TearDown() override { GameTest::TearDown(); }  // the world goes while the services still exist

    /// Starts a run, skips the opening narration and waits for the first line of 洛岚's talk.
    void StartRun() {
        tf::GameObject* start = world().FindByPath("/UIManager/mainMenu/btn_start");
        ASSERT_NE(start, nullptr);
        start->GetComponent<Button>()->OnPointerUp({});
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play && tb->blackTalkShown; }, 600));
        PressConfirm();  // the narration
        ASSERT_TRUE(FinishSwitch());
        ASSERT_TRUE(RunUntil([&] { return tb->BoxShown() && tb->now_talker == "ro_m"; }, 600));
        ASSERT_TRUE(::Run(world()).time.is_timeOn);
    }
    /// The player walks into a notice area made for the test in the floor.
    void WalkIntoNoticeArea() {
        tf::GameObject& area = world().FindScene("Floor1")->CreateRoot("NoticeArea");
        area.AddComponent<AttentionGlobalTrigger>().OnTriggerEnter({&world().Single<Player>()->gameObject(), "Player"});
    }
    void PressConfirm() {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Space));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Space));
        Frames(1);
    }
    /// A touch, down and up, at the centre of `object`'s rectangle.
    void TouchCentreOf(tf::GameObject& object) {
        const auto box = object.GetComponent<tf::RectTransform>()->screenBox();
        ASSERT_TRUE(box.has_value());
        const tf::Vector2 at = box->ScreenRect().center();
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }
    tf::Rect ScreenRectOf(const char* path) {
        tf::GameObject* o = world().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        const auto box = o ? o->GetComponent<tf::RectTransform>()->screenBox() : std::nullopt;
        EXPECT_TRUE(box.has_value()) << path;
        return box ? box->ScreenRect() : tf::Rect{};
    }

    AttentionGlobal* notice = nullptr;
    TalkBox* tb = nullptr;
};

TEST_F(PopupPlayInterfaceTest, TheConfirmKeyClosesTheOpenNoticeAndSkipsNoTalkLine) {
    StartRun();
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    WalkIntoNoticeArea();
    const std::string line = tb->now_content;
    PressConfirm();  // while it unfolds: neither the notice nor the talk takes it
    EXPECT_EQ(notice->state(), FoldState::unfolding);
    EXPECT_EQ(tb->now_content, line);
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::open; }, 200));

    PressConfirm();
    EXPECT_EQ(notice->state(), FoldState::folding);
    EXPECT_EQ(tb->now_content, line) << "the key closed the notice only";
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::folded; }, 200));
    EXPECT_EQ(tb->now_content, line);
    EXPECT_TRUE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 1);
    EXPECT_TRUE(EventsInOrder({"notice open", "notice close"}));

    PressConfirm();
    EXPECT_NE(tb->now_content, line) << "with the notice gone the key skips the line again";
}

TEST_F(PopupPlayInterfaceTest, WhileTheNoticeIsOpenATouchOnTheTalkBoxSkipsNothingAndItsButtonClosesIt) {
    StartRun();
    WalkIntoNoticeArea();
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::open; }, 200));
    const std::string line = tb->now_content;
    tf::GameObject* talkBg = world().FindByPath("/PlayUI/TalkBox/bg");
    ASSERT_NE(talkBg, nullptr);
    TouchCentreOf(*talkBg);
    EXPECT_EQ(tb->now_content, line) << "the notice's veil takes the touch";
    EXPECT_EQ(notice->state(), FoldState::open);

    tf::GameObject* button = notice->btn->Find("close");
    ASSERT_NE(button, nullptr);
    TouchCentreOf(*button);
    EXPECT_EQ(notice->state(), FoldState::folding);
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::folded; }, 200));
    EXPECT_EQ(tb->now_content, line);
}

TEST_F(PopupPlayInterfaceTest, WhileTheNoticeUnfoldsATouchOnTheTalkBoxSkipsNothing) {
    // The unfolding notice takes no touches yet and the game is paused: the line stays.
    StartRun();
    WalkIntoNoticeArea();
    ASSERT_EQ(notice->state(), FoldState::unfolding);
    const std::string line = tb->now_content;
    tf::GameObject* talkBg = world().FindByPath("/PlayUI/TalkBox/bg");
    ASSERT_NE(talkBg, nullptr);
    TouchCentreOf(*talkBg);
    EXPECT_EQ(tb->now_content, line);
}

TEST_F(PopupPlayInterfaceTest, TheNoticeStartsFoldedAndItsPanelLiesOnScreenAboveTheTalkBox) {
    EXPECT_EQ(notice->gameObject().parent(), world().FindByPath("/PlayUI"));
    EXPECT_EQ(notice->gameObject().parent()->children().back().get(), &notice->gameObject())
        << "drawn above everything else of the play interface";
    EXPECT_EQ(notice->CG_self->alpha, 0);
    EXPECT_FALSE(notice->CG_self->blocksRaycasts);
    ASSERT_NE(notice->RT_self, nullptr);
    ASSERT_NE(notice->btn, nullptr);
    EXPECT_FALSE(notice->btn->activeSelf());

    const tf::Rect panel = ScreenRectOf("/PlayUI/AttentionGlobal/content");
    const tf::Rect button = ScreenRectOf("/PlayUI/AttentionGlobal/btn");
    const tf::Rect talk = ScreenRectOf("/PlayUI/TalkBox/bg");
    const tf::Rect counter = ScreenRectOf("/PlayUI/bg_leftUp");
    EXPECT_FLOAT_EQ(panel.height, notice->height_max);
    EXPECT_GE(button.x, panel.x);
    EXPECT_LE(button.x + button.width, panel.x + panel.width);
    EXPECT_GE(button.y, panel.y) << "the button sits on the panel";
    EXPECT_LE(button.y + button.height, panel.y + panel.height);
    EXPECT_GE(panel.y, talk.y + talk.height) << "the talk box stays readable below the panel";
    EXPECT_LE(panel.y + panel.height, counter.y) << "the countdown stays readable above it";
}

}  // namespace
}  // namespace game_test

// The notice window on the pop-up fixture: it starts folded, pauses the game while open and
// resumes the countdown and the fixed steps on closing, its close button works only once open.
namespace game_test {
namespace {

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


TEST_F(PopupTest, ANoticeTakenAwayWhileOpenLeavesTheGameGoing) {
    OpenNotice();
    notice->gameObject().SetActive(false);
    EXPECT_FALSE(AttentionGlobal::IsShown(world()));
    EXPECT_TRUE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 1);
}

}  // namespace

}  // namespace game_test
