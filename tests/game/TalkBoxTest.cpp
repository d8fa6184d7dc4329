// The talk box on a fixture with every widget: the talk-once rule, cutting a talk off and
// handing its rescue over, typing in 16-bit units (never half a character), typing held by a
// fade, both skips by touch and by the confirm key, the narration panel and the countdown,
// the team filter, missing and malformed talk resources, names and portraits, the box growth
// and the random chatter.
#include <set>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"
#include "PagesTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

/// A frame long enough for exactly one typed step (0.02 s) per frame.
constexpr double kStepFrame = 0.05;

/// Counts the fixed steps.
class TalkStepCounter : public tf::Component {
public:
    // Tests use the difference between two readings, since the count also includes the steps run
    // during SetUp.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

/// What a text widget shows: its first visibleCharacters code points.
std::string Shown(const tf::Text* text) {
    // A missing widget gives a text no test expects, so the comparison fails without reading
    // through null.
    if (!text) return "?";
    // A negative count means no limit: the whole text is on show.
    if (text->visibleCharacters < 0) return text->text;
    size_t i = 0;
    // Each pass takes one lead byte and then its continuation bytes (10xxxxxx), so the cut never
    // falls inside a character. For "a😀b" with two visible, i goes to 1 and then to 5, and the
    // result is "a😀".
    for (int n = 0; n < text->visibleCharacters && i < text->text.size(); ++n) {
        ++i;
        while (i < text->text.size() && (static_cast<unsigned char>(text->text[i]) & 0xC0) == 0x80) ++i;
    }
    return text->text.substr(0, i);
}

class TalkBoxTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        tf::WorldConfig config = FixtureConfig(data.path());
        config.resourcesDir = TWOFLOORS_TALK_TEST_RESOURCES_DIR;
        MakeWorld(config);
        world().ProvideService(&input);
        world().ProvideService(&events);
        world().AddSystem(events);
        CaptureStderr();  // the fixture's sound player finds no clips here
        world().LoadScene("TalkScene");
        Frames(1);
        GetCapturedStderr();
        tb = world().Single<TalkBox>();
        ASSERT_NE(tb, nullptr);
        ASSERT_NE(tb->black, nullptr);
        ASSERT_NE(tb->txt_content, nullptr);
        ASSERT_NE(tb->txt_blackText, nullptr);
        rescue = world().FindByPath("/Rescue")->GetComponent<PartnerEnterTrigger>();
        counter = &world().FindScene("TalkScene")->CreateRoot("Steps").AddComponent<TalkStepCounter>();
        Frames(1);  // a new component steps from its first frame on
        TimeManager::SetTimeOn(world(), true, 1);
    }
    void TearDown() override {
        GameTest::TearDown();  // the world goes while the services still exist
    }

    // Use this for typing, where one frame means one typed step; fades and the box growth are
    // counted with Steps.
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) world().RunFrame(kStepFrame);
    }
    // Runs whole frames until n more fixed steps have been counted, however many frames that
    // takes. Nothing else ends the loop, so the world must still be stepping when this is called.
    void Steps(int n) {
        const int target = counter->steps + n;
        while (counter->steps < target) Frames(1);
    }
    /// Plays `id` and records what `text` shows after the call and after each step, until the
    /// line's arrow appears.
    std::vector<std::string> TypedTexts(const std::string& id, const tf::Text* text, const tf::GameObject* arrow) {
        std::vector<std::string> shown;
        // The first text is recorded before any frame runs, so it is what the call itself puts on
        // the screen.
        tb->PlayAllTalk(id, nullptr);
        // The arrow must be hidden when the line starts, or nothing is recorded. The limit of 100
        // ends the loop if the arrow never appears; the list is then far too long and the
        // comparison fails.
        for (int i = 0; i < 100 && !arrow->activeSelf(); ++i) {
            shown.push_back(Shown(text));
            EXPECT_EQ(text->text, tb->now_content) << "the whole line stays laid out";
            StepFrames(1);
        }
        return shown;
    }
    // The release is only queued, and reaches the game with the next frame the test runs. After
    // this call exactly one frame has passed, the one with the key down.
    void PressConfirm() {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Space));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Space));
    }
    /// A touch, down and up, at screen point `at` (y up from the bottom-left).
    void Touch(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }
    static constexpr tf::Vector2 kOnTheBox{1040, 160};  ///< on "bg", inside the box's rectangle

    TalkBox* tb = nullptr;
    PartnerEnterTrigger* rescue = nullptr;
    TalkStepCounter* counter = nullptr;
};

// --- the talk-once rule ---

TEST_F(TalkBoxTest, ATalkPlaysOncePerRunAndASecondRequestDisturbsNothing) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    EXPECT_TRUE(tb->PlayAllTalk("two", rescue));
    StepFrames(3);
    const std::string shown = Shown(tb->txt_content);
    EXPECT_FALSE(tb->PlayAllTalk("two", nullptr));
    EXPECT_EQ(Shown(tb->txt_content), shown);
    EXPECT_EQ(tb->now_content, "first");
    EXPECT_EQ(tb->partnerEnterTrigger, rescue) << "the stored rescue stays stored";
    EXPECT_TRUE(::Run(world()).talk.isTalking);
    EXPECT_EQ(CountEvents("talk two"), 1) << "a refused talk is not a start";

    tb->ExitGame();
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_FALSE(tb->BoxShown());
    EXPECT_EQ(tb->partnerEnterTrigger, nullptr);
    EXPECT_FALSE(rescue->isMoving) << "forgotten, not handed over";
    EXPECT_TRUE(tb->PlayAllTalk("two", nullptr)) << "after ExitGame every talk can play again";
}

// --- cut-off and hand-over ---

TEST_F(TalkBoxTest, ANewTalkCutsTheOldOneOffAndTheCutOffRescueJoinsAtOnce) {
    std::set<std::string> played;
    ASSERT_TRUE(tb->PlayAllTalk("two", rescue));
    StepFrames(2);
    EXPECT_FALSE(rescue->isMoving);
    ASSERT_TRUE(tb->PlayAllTalk("other", nullptr));
    EXPECT_TRUE(rescue->isMoving) << "handed over when its talk was cut off";
    EXPECT_EQ(tb->partnerEnterTrigger, nullptr);
    for (int i = 0; i < 400 && ::Run(world()).talk.isTalking; ++i) {
        played.insert(tb->now_content);
        StepFrames(1);
    }
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_EQ(played, (std::set<std::string>{"another talk"})) << "the old talk's last line never plays";
}

TEST_F(TalkBoxTest, SkippingTheLastLineEndsTheTalkAndHandsTheRescueOver) {
    ASSERT_TRUE(tb->PlayAllTalk("two", rescue));
    tb->Btn_SkipOneTalk();
    EXPECT_EQ(tb->now_content, "second");
    EXPECT_TRUE(::Run(world()).talk.isTalking);
    EXPECT_FALSE(rescue->isMoving);
    tb->Btn_SkipOneTalk();
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_FALSE(tb->BoxShown());
    EXPECT_TRUE(rescue->isMoving);
    ASSERT_TRUE(RunUntil([&] { return !rescue->gameObject().activeSelf(); }, 30)) << "it joins and leaves the floor";
}

TEST_F(TalkBoxTest, AMapChangeDuringARescueTalkForgetsTheRescue) {
    ASSERT_TRUE(tb->PlayAllTalk("box5", rescue));
    tb->BeforeChangeMap();
    tb->Btn_SkipOneTalk();
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_FALSE(rescue->isMoving);
}

TEST_F(TalkBoxTest, AFloorAboutToUnloadTakesThePendingRescueWithIt) {
    ASSERT_TRUE(tb->PlayAllTalk("box5", rescue));
    EventHandler::Call_Event_BeforeUnloadNowScene(world());
    tb->Btn_SkipOneTalk();
    EXPECT_FALSE(rescue->isMoving);
}

// --- typing ---

TEST_F(TalkBoxTest, ABoxLineOfFiveUnitsShowsSixTextsAndANarrationLineFive) {
    // A box line starts empty and adds one unit a step, giving six texts for five units. A
    // narration line shows its first unit straight from the call, giving five.
    EXPECT_EQ(TypedTexts("box5", tb->txt_content, tb->arrow),
              (std::vector<std::string>{"", "a", "ab", "abc", "abcd", "abcde"}));
    EXPECT_TRUE(tb->BoxShown());
    tb->ExitGame();
    EXPECT_EQ(TypedTexts("black5", tb->txt_blackText, tb->arrow_black),
              (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcde"}));
    EXPECT_FALSE(tb->BoxShown()) << "narration leaves the box hidden";
}

// The units are counted as a 1, 😀 2 and b 1. After 0 to 4 units the texts are "", "a", "a", "a😀"
// and "a😀b": the third ends inside the pair and falls back to the text before it.
TEST_F(TalkBoxTest, ACharacterOfTwoUnitsIsNeverShownByHalf) {
    // "a😀b": four units; the step that ends inside the pair shows the text before it.
    EXPECT_EQ(TypedTexts("pair", tb->txt_content, tb->arrow),
              (std::vector<std::string>{"", "a", "a", "a😀", "a😀b"}));
}

TEST_F(TalkBoxTest, AFinishedLineIsDrawnWhole) {
    TypedTexts("pair", tb->txt_content, tb->arrow);
    EXPECT_EQ(tb->txt_content->visibleCharacters, -1) << "every glyph of a typed line is drawn, however it was counted";
    tb->ExitGame();
    TypedTexts("black5", tb->txt_blackText, tb->arrow_black);
    EXPECT_EQ(tb->txt_blackText->visibleCharacters, -1);
}

TEST_F(TalkBoxTest, AFinishedLineStaysForTheSentenceWaitThenTheNextStarts) {
    ASSERT_TRUE(tb->PlayAllTalk("two", nullptr));
    ASSERT_TRUE(RunUntil([&] { return tb->arrow->activeSelf(); }, 100));
    const double shownAt = world().time().time;
    ASSERT_TRUE(RunUntil([&] { return tb->now_content == "second"; }, 200));
    // The wait is measured from the moment the arrow appears, not from the start of the line; the
    // tolerance allows for the frame in which each change is noticed.
    EXPECT_NEAR(world().time().time - shownAt, tb->time_SentenceWait, 0.02);
    EXPECT_FALSE(tb->arrow->activeSelf()) << "hidden again for the next line";
}

TEST_F(TalkBoxTest, TypingHoldsWhileAScreenFadeRuns) {
    ASSERT_TRUE(tb->PlayAllTalk("box5", nullptr));
    StepFrames(2);
    const std::string before = Shown(tb->txt_content);
    ::Run(world()).fade.isFading = true;
    StepFrames(20);
    EXPECT_EQ(Shown(tb->txt_content).size(), before.size() + 1) << "at most the step already waiting finishes";
    const std::string held = Shown(tb->txt_content);
    StepFrames(20);
    EXPECT_EQ(Shown(tb->txt_content), held);
    ::Run(world()).fade.isFading = false;
    StepFrames(3);
    EXPECT_GT(Shown(tb->txt_content).size(), held.size());
}

// --- skipping ---

struct SkipCase {
    const char* name;
    bool byTouch;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class TalkSkipTest : public TalkBoxTest, public ::testing::WithParamInterface<SkipCase> {
protected:
    // The position matters for a touch only; the key acts on whatever is being shown.
    void Skip(tf::Vector2 at) {
        if (GetParam().byTouch) Touch(at);
        else PressConfirm();
    }
};

TEST_P(TalkSkipTest, OnTheBoxEndsTheLineAndTheNextStarts) {
    ASSERT_TRUE(tb->PlayAllTalk("two", nullptr));
    StepFrames(2);
    Skip(kOnTheBox);
    EXPECT_EQ(tb->now_content, "second");
    EXPECT_TRUE(::Run(world()).talk.isTalking);
}

TEST_P(TalkSkipTest, OnThePanelDropsEveryRemainingLineAndFadesThePanelOut) {
    tb->SetBlackTalk(true);
    ASSERT_TRUE(tb->PlayAllTalk("opening", rescue));
    StepFrames(2);
    ASSERT_EQ(tb->now_talker, "black");
    Skip(kOnTheBox);  // the panel covers the box
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_NE(tb->now_content, "after") << "box lines queued after the narration are dropped too";
    EXPECT_TRUE(rescue->isMoving);
    EXPECT_FALSE(tb->CG_black->interactable) << "fading out";
    EXPECT_FALSE(::Run(world()).time.is_timeOn);
}

TEST_P(TalkSkipTest, WhileNothingIsShownDoesNothing) {
    tb->SetBlackTalk(true);
    tb->PlayAllTalk("empty", nullptr);  // ends at once and fades the panel out
    Steps(40);
    ASSERT_FALSE(tb->black->activeSelf());
    TimeManager::SetTimeOn(world(), false, 1);
    Skip(kOnTheBox);
    Steps(40);
    EXPECT_FALSE(::Run(world()).time.is_timeOn) << "no second fade-out";
    EXPECT_FALSE(::Run(world()).talk.isTalking);
}

INSTANTIATE_TEST_SUITE_P(Ways, TalkSkipTest, ::testing::Values(SkipCase{"Touch", true}, SkipCase{"ConfirmKey", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalkBoxTest, TheConfirmKeyDuringAScreenFadeSkipsNothing) {
    // A touch then lands on the fade's cover; the key must not reach past it either.
    ASSERT_TRUE(tb->PlayAllTalk("two", nullptr));
    ::Run(world()).fade.isFading = true;
    PressConfirm();
    EXPECT_EQ(tb->now_content, "first");
    ::Run(world()).fade.isFading = false;
    PressConfirm();
    EXPECT_EQ(tb->now_content, "second");
}

// --- the narration panel ---

TEST_F(TalkBoxTest, ThePanelStopsTheCountdownAndSwitchesItOnOnlyAtTheEndOfItsFadeOut) {
    tb->SetBlackTalk(true);
    EXPECT_TRUE(tb->black->activeSelf());
    EXPECT_EQ(tb->CG_black->alpha, 1);
    EXPECT_TRUE(tb->CG_black->interactable);
    EXPECT_TRUE(tb->CG_black->blocksRaycasts);
    EXPECT_FALSE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 1) << "the game goes on beneath the panel";
    EXPECT_EQ(world().Single<BGM>()->MusicClip(), "") << "no clip here, but the switch was asked for";

    ASSERT_TRUE(tb->PlayAllTalk("black5", nullptr));
    StepFrames(3);
    tb->Btn_SkipBlackTalk();
    const int start = counter->steps;
    std::vector<float> alphas;
    while (!::Run(world()).time.is_timeOn && counter->steps - start < 40) {
        Steps(1);
        alphas.push_back(tb->CG_black->alpha);
        if (counter->steps - start == 31) {
            EXPECT_FALSE(tb->black->activeSelf()) << "deactivated after 31 steps";
        }
    }
    EXPECT_EQ(counter->steps - start, 32) << "one step more after the panel goes";
    ASSERT_GE(alphas.size(), 30u);
    EXPECT_FLOAT_EQ(alphas[0], 29.0f / 30);
    EXPECT_FLOAT_EQ(alphas[29], 0);
    EXPECT_FALSE(tb->blackTalkShown);
}

TEST_F(TalkBoxTest, HidingAPanelThatIsNotUpDoesNothing) {
    TimeManager::SetTimeOn(world(), false, 1);
    tb->SetBlackTalk(false);
    Steps(40);
    EXPECT_FALSE(::Run(world()).time.is_timeOn);
}

// --- loading ---

TEST_F(TalkBoxTest, OnlyTheLinesForTheCurrentTeamAreQueuedWhenTheTalkLoads) {
    ASSERT_FALSE(Player::IncludeThis(world(), "va_b"));
    ASSERT_TRUE(tb->PlayAllTalk("needwho", nullptr));
    EXPECT_EQ(tb->now_content, "one");
    ASSERT_EQ(tb->queue_talkDatas.size(), 1u);
    EXPECT_EQ(tb->queue_talkDatas.front().content, "three");
    ::Run(world()).player.list_charaIDinTeam.Add("va_b");
    tb->Btn_SkipOneTalk();
    EXPECT_EQ(tb->now_content, "three") << "a character joining mid-talk brings no line back";
}

TEST_F(TalkBoxTest, ATalkForNobodyInTheTeamEndsAtOnceWithoutTheBox) {
    EXPECT_TRUE(tb->PlayAllTalk("filtered", rescue));
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_FALSE(tb->BoxShown());
    EXPECT_EQ(tb->CG->alpha, 0);
    EXPECT_TRUE(rescue->isMoving) << "the end of the talk hands the rescue over";
}

TEST_F(TalkBoxTest, AMissingTalkIsLoggedMarkedAndPlaysAsEmpty) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    ASSERT_TRUE(tb->PlayAllTalk("two", rescue));
    CaptureStderr();
    EXPECT_FALSE(tb->PlayAllTalk("not_packaged", nullptr));
    // The line players have always seen, then which talk and why.
    EXPECT_EQ(GetCapturedStderr(), std::string("error: 无法加载JSON文件捏: no resource \"Datas/TalkDatas/not_packaged\" under ") +
                                      TWOFLOORS_TALK_TEST_RESOURCES_DIR + "\n");
    EXPECT_FALSE(::Run(world()).talk.isTalking) << "the old talk was cut off and nothing took its place";
    EXPECT_TRUE(rescue->isMoving);
    EXPECT_FALSE(tb->PlayAllTalk("not_packaged", nullptr)) << "marked all the same";
    EXPECT_EQ(CountEvents("talk not_packaged"), 1);
}

class MalformedTalkTest : public TalkBoxTest, public ::testing::WithParamInterface<const char*> {};

TEST_F(TalkBoxTest, ATalkOfBrokenUtf8SaysWhatTheReaderFound) {
    CaptureStderr();
    EXPECT_TRUE(tb->PlayAllTalk("bad_utf8", nullptr));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Datas/TalkDatas/bad_utf8: "), std::string::npos) << err;
    EXPECT_NE(err.find("UTF-8"), std::string::npos) << err;
}

TEST_P(MalformedTalkTest, PlaysAsAnEmptyTalkAndNamesTheResource) {
    const std::string id = GetParam();
    CaptureStderr();
    EXPECT_TRUE(tb->PlayAllTalk(id, nullptr)) << "the resource is there";
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Datas/TalkDatas/" + id), std::string::npos) << err;
    EXPECT_TRUE(tb->queue_talkDatas.empty());
    EXPECT_FALSE(::Run(world()).talk.isTalking);
    EXPECT_FALSE(tb->BoxShown());
}

INSTANTIATE_TEST_SUITE_P(Resources, MalformedTalkTest,
                         ::testing::Values("not_array", "number_member", "broken", "string_element"));

TEST_F(TalkBoxTest, AMalformedTalksLogLineNamesTheResourceTheLineAndTheMember) {
    CaptureStderr();
    EXPECT_TRUE(tb->PlayAllTalk("number_member", nullptr));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Datas/TalkDatas/number_member: at /0/talker: must be a string, not number"), std::string::npos) << err;
}

TEST_F(TalkBoxTest, AbsentMembersTakeTheirDefaultsAndUnknownOnesAreIgnored) {
    ASSERT_TRUE(tb->PlayAllTalk("nameless", nullptr));
    EXPECT_TRUE(tb->BoxShown()) << "no talker is a box line";
    EXPECT_EQ(tb->now_talker, "");
    // An empty talker still gets a name and a colon, through the same fallback as any talker that
    // is not recognised.
    EXPECT_EQ(tb->txt_talker->text, "洛岚:");
    EXPECT_EQ(tb->txt_content->text, "who?");
    tb->ExitGame();
    ASSERT_TRUE(tb->PlayAllTalk("bom", nullptr)) << "a byte-order mark in front is read past";
    EXPECT_EQ(tb->now_content, "bom");
}

// --- names, colours and portraits ---

struct NameCase {
    const char* talker;
    const char* name;
    // True expects color_va on both texts, false color_ro.
    bool va;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.talker << '"'; }

class TalkerNameTest : public TalkBoxTest, public ::testing::WithParamInterface<NameCase> {};

// The lookup does more than return a name: it also sets the colour of the talker and content
// texts, so calling it changes what is on the screen.
TEST_P(TalkerNameTest, GivesTheNameAndColoursBothTexts) {
    const NameCase& c = GetParam();
    EXPECT_EQ(tb->CharaIDTransCharaName(c.talker), c.name);
    const tf::Color expected = c.va ? tb->color_va : tb->color_ro;
    EXPECT_EQ(tb->txt_talker->color, expected);
    EXPECT_EQ(tb->txt_content->color, expected);
}

// "va" is enough for 瓦棠, with or without a suffix, while "v" is not. Everything else falls back to
// 洛岚, even the empty talker and "black".
INSTANTIATE_TEST_SUITE_P(Talkers, TalkerNameTest,
                         ::testing::Values(NameCase{"va_m", "瓦棠", true}, NameCase{"va", "瓦棠", true},
                                           NameCase{"ro_gb", "洛岚", false}, NameCase{"v", "洛岚", false},
                                           NameCase{"", "洛岚", false}, NameCase{"black", "洛岚", false}));

TEST_F(TalkBoxTest, APortraitThatIsNotPackagedLeavesTheAvatarWithoutASprite) {
    ASSERT_TRUE(tb->PlayAllTalk("two", nullptr));
    EXPECT_EQ(tb->profile->sprite, "Sprites/Profiles/ro_m");
    EXPECT_EQ(tb->txt_talker->text, "洛岚:");
    // The second talker has no portrait. The sprite must become empty, or the new line would
    // appear beside the first talker's face.
    tb->Btn_SkipOneTalk();
    EXPECT_EQ(tb->profile->sprite, "");
    EXPECT_EQ(tb->txt_talker->text, "瓦棠:");
    EXPECT_EQ(tb->txt_content->color, tb->color_va);
}

// --- the box growth ---

TEST_F(TalkBoxTest, TheBoxWidensFromTheStartWidthEachFixedStepToItsLaidOutSize) {
    ASSERT_EQ(tb->bg_width_max, 600);
    ASSERT_EQ(tb->bg_height_max, 180);
    ASSERT_TRUE(tb->PlayAllTalk("two", nullptr));
    // The first width is read before any frame runs, so it is the start width of 200. Each step
    // adds 40: 200 + 10 × 40 = 600 on the tenth step, and the eleventh shows that the growth stops
    // there. The height is at its full 180 from the first step.
    std::vector<float> widths{tb->rect_bg->rect().width};
    for (int i = 0; i < 11; ++i) {
        Steps(1);
        widths.push_back(tb->rect_bg->rect().width);
        EXPECT_EQ(tb->rect_bg->rect().height, 180);
    }
    EXPECT_EQ(widths, (std::vector<float>{200, 240, 280, 320, 360, 400, 440, 480, 520, 560, 600, 600}));
}

// --- random chatter ---

TEST_F(TalkBoxTest, AChatterTalkIsOfferedOnceAndNotAfterItPlayed) {
    TalkBox::AddToRandomTalkList(world(), "chatter1");
    TalkBox::AddToRandomTalkList(world(), "chatter1");
    ASSERT_TRUE(tb->PlayAllTalk("chatter2", nullptr));
    TalkBox::AddToRandomTalkList(world(), "chatter2");
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"chatter1"}));
}

TEST_F(TalkBoxTest, ChatterWaitsTwentyToTwentyFourWholeSecondsBetweenAttempts) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    tb->Restart();
    for (int i = 1; i <= 8; ++i) TalkBox::AddToRandomTalkList(world(), "chatter" + std::to_string(i));
    std::vector<double> at{world().time().time};
    std::set<std::string> played;
    size_t seen = 0;
    for (int frame = 0; frame < 20000 && played.size() < 8; ++frame) {
        StepFrames(1);
        const auto events = TraceEvents();
        for (; seen < events.size(); ++seen)
            if (events[seen].rfind("talk chatter", 0) == 0) {
                played.insert(events[seen]);
                at.push_back(world().time().time);
            }
    }
    ASSERT_EQ(played.size(), 8u) << "each one drawn once";
    std::set<int> waits;
    for (size_t i = 1; i < at.size(); ++i) {
        const double wait = at[i] - at[i - 1];
        const int whole = static_cast<int>(wait + 1e-6);
        EXPECT_GE(whole, 20);
        EXPECT_LE(whole, 24);
        EXPECT_LT(wait - whole, kStepFrame + 1e-6) << "a whole number of seconds, resumed on the next frame";
        waits.insert(whole);
    }
    EXPECT_GT(waits.size(), 1u) << "drawn, not fixed";
    EXPECT_TRUE(::Run(world()).talk.randomTalkList.empty());
}

struct ChatterHold {
    const char* name;
    bool fading;
};
void PrintTo(const ChatterHold& c, std::ostream* os) { *os << c.name; }

class ChatterHeldTest : public TalkBoxTest, public ::testing::WithParamInterface<ChatterHold> {};

TEST_P(ChatterHeldTest, LeavesTheListForTheNextAttempt) {
    tb->Restart();
    TalkBox::AddToRandomTalkList(world(), "chatter1");
    if (GetParam().fading) {
        ::Run(world()).fade.isFading = true;
    } else {
        tb->time_SentenceWait = 100;
        ASSERT_TRUE(tb->PlayAllTalk("box5", nullptr));
    }
    StepFrames(static_cast<int>(25 / kStepFrame));
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"chatter1"}));
    EXPECT_TRUE(tb->IsSequenceRunning("PlayRandomTalk")) << "the timer goes on";
}

INSTANTIATE_TEST_SUITE_P(Holds, ChatterHeldTest,
                         ::testing::Values(ChatterHold{"WhileTalking", false}, ChatterHold{"DuringAFade", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test

// The game's own talk box while it grows from its portrait's side: at every frame the
// portrait, the name and every character drawn lie inside the box, at the designed typing
// pace and at one far faster than the growth; and once grown the whole line shows.
namespace game_test {
namespace {

bool WithinBox(const tf::Rect& inner, const tf::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}
tf::Rect PlacedRect(const tf::Component& c) { return c.gameObject().GetComponent<tf::RectTransform>()->screenBox()->ScreenRect(); }

/// The right edge of what `text` draws when every character is an em wide, its widest.
float DrawnRight(const tf::Text& text) {
    const size_t all = tf::utf8::Length(text.text);
    const size_t drawn = text.visibleCharacters < 0 ? all : std::min(all, static_cast<size_t>(text.visibleCharacters));
    const tf::Rect r = PlacedRect(text);
    if (drawn == 0) return 0;  // nothing drawn, nothing outside
    return std::min(r.xMax(), r.x + static_cast<float>(drawn) * static_cast<float>(text.fontSize));
}

class TalkBoxGrowthTest : public PagesTest, public ::testing::WithParamInterface<float> {};

TEST_P(TalkBoxGrowthTest, PortraitNameAndTextStayInsideTheBoxAtEveryFrame) {
    TalkBox* tb = world().Single<TalkBox>();
    ASSERT_NE(tb, nullptr);
    ASSERT_NE(tb->rect_bg, nullptr);
    ASSERT_NE(tb->profile, nullptr);
    tb->time_TextWait = GetParam();
    ASSERT_TRUE(tb->PlayAllTalk("ro_m_start", nullptr));
    int grewFor = 0, heldBack = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const tf::Rect box = PlacedRect(*tb->rect_bg);
        EXPECT_TRUE(WithinBox(PlacedRect(*tb->profile), box)) << "the portrait at frame " << frame;
        EXPECT_LE(DrawnRight(*tb->txt_talker), box.xMax() + 0.01f) << "the name at frame " << frame;
        EXPECT_LE(DrawnRight(*tb->txt_content), box.xMax() + 0.01f) << "the text at frame " << frame;
        if (box.width < tb->bg_width_max) ++grewFor;
        if (tb->txt_talker->visibleCharacters == 0) ++heldBack;
        Frames(1);
    }
    EXPECT_GT(grewFor, 5) << "the box grew over several frames";
    EXPECT_GT(heldBack, 0) << "the name waited for the box to reach it";
    EXPECT_EQ(tb->rect_bg->rect().width, tb->bg_width_max);
    EXPECT_EQ(tb->txt_talker->visibleCharacters, -1) << "the name whole once the box is grown";
    EXPECT_EQ(tb->txt_content->visibleCharacters, -1) << "the line whole once typed and the box grown";
}

// The designed pace, and typing every frame (far ahead of the box).
INSTANTIATE_TEST_SUITE_P(TypingPaces, TalkBoxGrowthTest, ::testing::Values(0.02f, 0.0001f));

}  // namespace
}  // namespace game_test
