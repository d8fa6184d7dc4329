// The pause panel in a run on the first floor: every way of opening it stops the countdown
// and all that runs on game time, nothing beneath it takes a key or a touch, the notice
// window's own pause survives it, and 返回主菜单 leaves the run without recording an ending.
#include <filesystem>

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "FlowTestSupport.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {
namespace {

// The trace is kept without frame prefixes, so game_test's CountEvents and EventsInOrder read
// it as flow_test's would; bringing those in here instead would hide game_test's from the
// other files compiled in the same batch.
using flow_test::EventsWith;
using Trace = flow_test::TraceCapture;

// Runs the real scenes with injected input. The helpers push events and then step frames, so a
// test reaches the panel through the same input path as a player.
class PauseMenuTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        StartUp();
        tb = world().Single<TalkBox>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use tb
        // without checking it.
        ASSERT_NE(tb, nullptr);
        ASSERT_NE(world().Single<PauseMenu>(), nullptr);
    }

    /// Starts a run, skips the opening narration and waits until the countdown runs and 洛岚
    /// talks in the box.
    void StartRun() {
        PressStart();
        // The state turns to play before the narration is up, so both are awaited; a Space pressed
        // earlier would have nothing to skip.
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play && tb->blackTalkShown; }, 600));
        Key(tf::Key::Space);
        // The countdown and the talk box are checked only once the screen switch is over.
        ASSERT_TRUE(FinishSwitch());
        ASSERT_TRUE(RunUntil([&] { return tb->BoxShown() && tb->now_talker == "ro_m"; }, 600));
        ASSERT_TRUE(::Run(world()).time.is_timeOn);
    }
    // Press and release fall in separate frames, so one call takes two frames and the key is up
    // again when it returns.
    void Key(tf::Key k) {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, k));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, k));
        Frames(1);
    }
    // Touches the object where it is drawn, so whatever lies on top at that point gets the touch
    // first. The asserts demand an active object with a screen box; a failed one ends this helper,
    // not the calling test.
    void TouchCentreOf(const char* path) {
        tf::GameObject* o = world().FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        const auto box = o->GetComponent<tf::RectTransform>()->screenBox();
        ASSERT_TRUE(box.has_value()) << path;
        const tf::Vector2 at = box->ScreenRect().center();
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }
    void PressPadStart() {
        // The pad has to be added before its button counts, and the press carries the same id, 7,
        // as the plug event.
        input.Push(tf::PadEvent::Plug(tf::PadEvent::Type::Added, 7));
        input.Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonDown, 7, tf::PadButton::Start));
        Frames(1);
        input.Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonUp, 7, tf::PadButton::Start));
        Frames(1);
    }
    // Only the loss is sent and no return of the focus, so the pause that follows has to be ended
    // by the test.
    void LoseFocus() {
        input.Push(tf::InputEvent::LostFocus());
        Frames(1);
    }

    TalkBox* tb = nullptr;
};

struct PauseWay {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. They reach the
    // helpers through a PauseMenuTest reference, which is why those are public: a derived test
    // class could not call protected ones that way.
    void (*open)(PauseMenuTest&);
};

TEST_F(PauseMenuTest, EveryWayOfPausingStopsTheCountdownTypingAndTheGuardsUntilItResumes) {
    StartRun();
    const PauseWay ways[] = {
        {"Escape", [](PauseMenuTest& t) { t.Key(tf::Key::Escape); }},
        {"the pause button", [](PauseMenuTest& t) { t.TouchCentreOf("/PlayUI/btn_pause"); }},
        {"a pad's Start", [](PauseMenuTest& t) { t.PressPadStart(); }},
        {"the window losing the focus", [](PauseMenuTest& t) { t.LoseFocus(); }},
    };
    // All four ways share one run, so each pass has to resume before the next one can open the
    // panel again.
    for (const PauseWay& way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh trace for each way, begun before the panel opens, lets the counts below start
        // from zero and include the pausing frame.
        Trace trace;
        way.open(*this);
        ASSERT_TRUE(PauseMenu::IsPaused(world()));
        EXPECT_EQ(CountEvents("pause on"), 1);
        // A line whose end fell in the pausing frame starts in the next one, as the frame
        // had already run; from then on nothing moves.
        Frames(1);
        // The count is taken here rather than assumed to be zero, since a line may have started in
        // the frames just run.
        const size_t linesBefore = EventsWith("line").size();
        const int rest = ::Run(world()).time.time_rest;
        // The text object can be null, in which case there is no typing to compare and the later
        // check is skipped too.
        const std::string typed = tb->txt_content ? tb->txt_content->text : std::string();
        const tf::Vector3 player = world().Single<Player>()->gameObject().position();
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::D));  // walking right
        Frames(300);  // five seconds: five ticks if anything ran
        // The key is released while still paused, so the player does not walk off when the run
        // resumes.
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::D));
        EXPECT_TRUE(EventsWith("tick").empty());
        EXPECT_EQ(EventsWith("line").size(), linesBefore);
        EXPECT_EQ(::Run(world()).time.time_rest, rest);
        EXPECT_EQ(world().time().timeScale, 0);
        if (tb->txt_content) {
            EXPECT_EQ(tb->txt_content->text, typed) << "typing stands still";
        }
        EXPECT_EQ(world().Single<Player>()->gameObject().position().x, player.x) << "walking stands still";
        EXPECT_TRUE(PauseMenu::IsPaused(world())) << "it never resumes by itself";

        TouchCentreOf("/PauseCanvas/PauseMenu/content/btn_resume");
        EXPECT_FALSE(PauseMenu::IsPaused(world()));
        EXPECT_EQ(CountEvents("pause off"), 1);
        EXPECT_EQ(world().time().timeScale, 1);
        // At sixty frames a second 120 frames are two seconds, enough for at least one tick of a
        // countdown that ticks each second.
        EXPECT_TRUE(RunUntil([&] { return !EventsWith("tick").empty(); }, 120)) << "the countdown goes on";
    }
}

TEST_F(PauseMenuTest, NothingUnderThePanelTakesAKeyOrATouch) {
    StartRun();
    Key(tf::Key::Escape);
    ASSERT_TRUE(PauseMenu::IsPaused(world()));
    // Started after the pause, so lines from before it do not count.
    Trace trace;
    const std::string line = tb->now_content;
    // Space is the key that skips the narration in StartRun, so it would show here if the talk box
    // still listened.
    Key(tf::Key::Space);
    TouchCentreOf("/PlayUI/TalkBox/bg");
    Key(tf::Key::Num1);
    EXPECT_EQ(tb->now_content, line) << "no line skipped";
    EXPECT_TRUE(EventsWith("line").empty());
    EXPECT_FALSE(world().FindByPath("/JoystickCanvas/TouchArea/Joystick")->activeSelf()) << "no joystick under the panel";
    Key(tf::Key::Escape);
    EXPECT_FALSE(PauseMenu::IsPaused(world())) << "Escape again goes on";
}

TEST_F(PauseMenuTest, TheNoticesOwnPauseOutlastsThePanelAndThePanelOutlastsTheNotice) {
    StartRun();
    // The trigger is called directly with the player as the other body, so the notice opens
    // without walking there.
    world().FindScene("Floor1")->CreateRoot("NoticeArea").AddComponent<AttentionGlobalTrigger>().OnTriggerEnter(
        {&world().Single<Player>()->gameObject(), "Player"});
    // The notice unfolds over several frames, and Space closes it only from the open state.
    ASSERT_TRUE(RunUntil([&] { return world().Single<AttentionGlobal>()->state() == FoldState::open; }, 120));
    Key(tf::Key::Escape);
    ASSERT_TRUE(PauseMenu::IsPaused(world()));
    Key(tf::Key::Space);
    EXPECT_EQ(world().Single<AttentionGlobal>()->state(), FoldState::open) << "the confirm key is the panel's, not the notice's";
    Key(tf::Key::Escape);
    EXPECT_FALSE(PauseMenu::IsPaused(world()));
    // Two pauses hold the time scale at zero, and it returns to 1 only when both are gone.
    // Resuming the panel here removes one of them.
    EXPECT_EQ(world().time().timeScale, 0) << "resuming leaves the notice's pause alone";
    EXPECT_FALSE(::Run(world()).time.is_timeOn);

    // The other way round: the notice folding up while the panel is up does not resume the run.
    Key(tf::Key::Space);  // closes the notice
    EXPECT_EQ(world().Single<AttentionGlobal>()->state(), FoldState::folding);
    // The panel has to come up while the notice is still folding, so that the folding ends under
    // it.
    LoseFocus();
    ASSERT_TRUE(PauseMenu::IsPaused(world()));
    // Folding gets to its end although the time scale is zero, so it cannot depend on game time.
    ASSERT_TRUE(RunUntil([&] { return world().Single<AttentionGlobal>()->state() == FoldState::folded; }, 120));
    // The notice hands back the countdown flag as it closes, while the panel holds the time scale.
    // A true flag alone therefore does not mean that the countdown is moving.
    EXPECT_TRUE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 0) << "still paused";
    Key(tf::Key::Escape);
    EXPECT_EQ(world().time().timeScale, 1);
}

TEST_F(PauseMenuTest, BackToTheMainMenuLeavesTheRunWithoutRecordingAnEnding) {
    StartRun();
    // The count is compared with its value from before, since leaving must not add to it.
    const int endsBefore = Kept(world()).saves.times_end;
    Key(tf::Key::Escape);
    Trace trace;
    TouchCentreOf("/PauseCanvas/PauseMenu/content/btn_exit");
    EXPECT_FALSE(PauseMenu::IsShown(world()));
    // The pause is lifted before the state changes, so the way back to the menu does not run with
    // time stopped.
    ASSERT_TRUE(EventsInOrder({"pause off", "state exitGame"}));
    // The state can reach mainMenu while the switch is still running, so the end of both is
    // awaited before the records are checked.
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::mainMenu && !SwitchRunning(); }, 600));
    EXPECT_TRUE(EventsWith("ending").empty());
    EXPECT_EQ(Kept(world()).saves.times_end, endsBefore);
    EXPECT_EQ(Kept(world()).saves.saveEndings.Count(), 0);
    EXPECT_FALSE(std::filesystem::exists(data / "savedEndings.txt"));
    EXPECT_EQ(world().time().timeScale, 1);
    Key(tf::Key::Escape);
    EXPECT_FALSE(PauseMenu::IsShown(world())) << "the menu does not pause";
}

TEST_F(PauseMenuTest, TheMainPagesSettingsChangeTheSoundAtOnceAndSurviveARestart) {
    TouchCentreOf("/UIManager/mainMenu/btn_settings");
    ASSERT_TRUE(PauseMenu::IsShown(world()));
    // Shown and paused are separate: from the main page the panel opens for its settings without
    // pausing anything.
    EXPECT_FALSE(PauseMenu::IsPaused(world()));
    Trace trace;
    for (int i = 0; i < 3; ++i) TouchCentreOf("/PauseCanvas/PauseMenu/content/music/minus");
    TouchCentreOf("/PauseCanvas/PauseMenu/content/effects/mute");
    TouchCentreOf("/PauseCanvas/PauseMenu/content/speed/fast");
    // Each touch saves at once, with no confirm step. Three touches on minus take the music from
    // 100 to 90, 80 and 70, and muting keeps the effects' level of 100 beside the flag.
    EXPECT_EQ(EventsWith("prefs saved"),
              (std::vector<std::string>{"prefs saved 90 100 normal", "prefs saved 80 100 normal", "prefs saved 70 100 normal",
                                        "prefs saved 70 100-muted normal", "prefs saved 70 100-muted fast"}));
    EXPECT_FLOAT_EQ(world().Single<BGM>()->audioSource_BGM->volume(), 0.7f);
    // Mute brings the source to zero while the stored level stays at 100.
    EXPECT_FLOAT_EQ(world().Single<BGM>()->audioSource_SE->volume(), 0);
    TouchCentreOf("/PauseCanvas/PauseMenu/content/btn_close");
    EXPECT_FALSE(PauseMenu::IsShown(world()));

    // The same data folder is used again, so the settings below can only come from what was saved
    // there.
    Relaunch(RealScenesConfig(data.path()));
    // The relaunched world needs the input and event services supplied again, before StartUp runs.
    world().ProvideService(&input);
    world().ProvideService(&events);
    world().AddSystem(events);
    StartUp();
    EXPECT_EQ(Kept(world()).preferences.music, 70);
    EXPECT_TRUE(Kept(world()).preferences.effectsMuted);
    EXPECT_EQ(Kept(world()).preferences.textSpeed, TextSpeed::fast);
    EXPECT_FLOAT_EQ(world().Single<BGM>()->audioSource_BGM->volume(), 0.7f);
    for (const char* save : {"savedata.txt", "savedEndings.txt", "savedTimesEnd.txt", "rankingListData.txt"})
        EXPECT_FALSE(std::filesystem::exists(data / save)) << save << ": the settings touch no save file";
}

}  // namespace
}  // namespace game_test
