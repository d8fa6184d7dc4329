// The notice window in the game's own play interface, during a run on the first floor: the
// confirm key closes it without skipping the talk line beneath, touches go to it and not to
// the talk box, and its panel is laid out inside the screen above the talk box.
#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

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
