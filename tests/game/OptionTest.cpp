// The hidden settings panel on the game's own menu scene: its opening count, the parsing of
// the seven fields, saving and applying them, the version switch (on the main page only,
// never saved), and the values that would break the game guarded where they are used.
#include <cmath>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Option.h"
#include "Assets/Scripts/OptionButton.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/VCamera.h"
#include "Codec/Decoder.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

// Drives the settings panel through its components: the fixture finds the Option component and the
// version text that serves as its opener, and most tests open the panel with counted presses or
// call its button methods directly. A save is followed from the typed field text to the kept list,
// the live settings and camera, and the file on disk. The parser is tested apart, with no world,
// as it depends on its text alone. The last tests put values in place that would upset the camera,
// a body's velocity, a counter or a timed wait, and check what the code using them does.
class PagesOptionTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        option = Find("/Option")->GetComponent<Option>();
        ASSERT_NE(option, nullptr);
        opener = Find("/UIManager/mainMenu/txt_version")->GetComponent<OptionButton>();
        ASSERT_NE(opener, nullptr);
    }
    // Calls the component directly and runs no frames, so the number of presses counted is exactly
    // `times` and no hit test or fade can swallow one.
    void PressOpener(int times) {
        for (int i = 0; i < times; ++i) {
            opener->OnPointerDown({});
            opener->OnPointerUp({});
        }
    }
    // The texts come in the order of inputFields, which matches the stored list index for index:
    // field 0 is the player's speed and field 6 the camera size.
    std::vector<std::string> Fields() const {
        std::vector<std::string> out;
        for (const tf::InputField* f : option->inputFields) out.push_back(f->text);
        return out;
    }
    // Copies the list into a plain vector so that it can be compared as a whole with the expected
    // values.
    std::vector<int32_t> Stored() const {
        return {Kept(world()).saves.settingsData.list.begin(), Kept(world()).saves.settingsData.list.end()};
    }
    Option* option = nullptr;
    OptionButton* opener = nullptr;
};

TEST_F(PagesOptionTest, ThePanelOpensOnTheCountedPressShowingTheStoredValues) {
    EXPECT_FALSE(option->PanelShown());
    PressOpener(Option::kOpeningCount - 1);
    Frames(600);  // presses are never forgotten, however far apart
    EXPECT_FALSE(option->PanelShown());
    PressOpener(1);
    EXPECT_TRUE(option->PanelShown());
    EXPECT_EQ(Fields(), (std::vector<std::string>{"400", "300", "2", "99", "20", "15", "6"}));
    EXPECT_EQ(option->btnText_changeVersion->text, "切换为街机版");

    // Opening must set the count back to zero. A count left at the threshold could reopen the
    // panel before the full number of presses.
    option->Btn_HideSelf();
    PressOpener(Option::kOpeningCount - 1);
    EXPECT_FALSE(option->PanelShown()) << "the count starts again after opening";
    PressOpener(1);
    EXPECT_TRUE(option->PanelShown());
    // Escape goes through the input service and takes two frames, unlike the direct calls above,
    // so this also covers the panel's own polling of the key.
    PressKey(tf::Key::Escape);
    EXPECT_FALSE(option->PanelShown()) << "Escape closes it";
}

// An empty `value` means that the text is refused, which differs from a text that parses to 0.
struct ParseCase {
    const char* text;
    std::optional<int32_t> value;
};

class PagesOptionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PagesOptionParseTest, AFieldIsAWhole32BitNumberWithOptionalBlanksAndSign) {
    EXPECT_EQ(Option::ParseSettingValue(GetParam().text), GetParam().value) << "\"" << GetParam().text << "\"";
}

// Blanks are dropped at the ends only, so " 12 " gives 12 while "1 2" and "- 3" are refused. Both
// ends of the 32-bit range parse, but 2147483648, one past the top, is refused instead of wrapping
// to a negative number. Full-width digits do not count as digits.
INSTANTIATE_TEST_SUITE_P(Texts, PagesOptionParseTest,
                         ::testing::Values(ParseCase{"12", 12}, ParseCase{" 12 ", 12}, ParseCase{"\t7\t", 7},
                                           ParseCase{"-3", -3}, ParseCase{"+5", 5}, ParseCase{"0", 0},
                                           ParseCase{"2147483647", 2147483647}, ParseCase{"-2147483648", INT32_MIN},
                                           ParseCase{"2147483648", std::nullopt}, ParseCase{"", std::nullopt},
                                           ParseCase{"   ", std::nullopt}, ParseCase{"abc", std::nullopt},
                                           ParseCase{"12a", std::nullopt}, ParseCase{"1.5", std::nullopt},
                                           ParseCase{"- 3", std::nullopt}, ParseCase{"-", std::nullopt},
                                           ParseCase{"+-1", std::nullopt}, ParseCase{"1 2", std::nullopt},
                                           ParseCase{"１２", std::nullopt}));

TEST_F(PagesOptionTest, SavingParsesEachFieldStoresTheListAndAppliesIt) {
    TraceCapture trace;
    PressOpener(Option::kOpeningCount);
    // Four of the seven fields are edited: one that cannot parse, one with blanks, one negative
    // and one plain. The other three must come through the save unchanged.
    option->inputFields[0]->SetText("fast");
    option->inputFields[1]->SetText(" 12 ");
    option->inputFields[2]->SetText("-3");
    option->inputFields[6]->SetText("8");
    // Only the save is captured, so the message must come from it. The message counts fields from
    // 1, so inputFields[0] is reported as field 1.
    testing::internal::CaptureStderr();
    option->Btn_SaveSetting();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("settings: field 1 holds \"fast\", not a whole number; kept 400\n"),
              std::string::npos);

    // Index 0 keeps 400 because "fast" does not parse, " 12 " becomes 12 at index 1, -3 replaces 2
    // at index 2 and 8 replaces 6 at index 6. One bad field does not stop the others from being
    // saved.
    const std::vector<int32_t> expected = {400, 12, -3, 99, 20, 15, 8};
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Kept(world()).settings.speed_person, 400) << "letters keep the value";
    EXPECT_EQ(Kept(world()).settings.speed_enemy, 12);
    EXPECT_EQ(Kept(world()).settings.time_PointWait_enemy, -3) << "no range check";
    // The new size reaches the live camera, while cameraOrthoSize in the settings keeps its 6.
    // Code that reads the setting does not see the saved 8.
    EXPECT_EQ(world().Single<VCamera>()->orthoSize, 8);
    EXPECT_EQ(Kept(world()).settings.cameraOrthoSize, 6);
    EXPECT_EQ(option->inputFields[0]->text, "fast") << "a field that did not parse keeps what was typed";
    EXPECT_TRUE(option->PanelShown());
    EXPECT_EQ(CountEvents("options saved 400 12 -3 99 20 15 8"), 1);

    // Decodes the file from disk, so a save that changed only the list in memory would fail here.
    // The result must be checked before value() is used.
    const auto file = nrbf::DecodeIntListData(ReadBytes(data.File("settingsData.txt")));
    ASSERT_TRUE(file);
    EXPECT_EQ((std::vector<int32_t>{file.value().list.begin(), file.value().list.end()}), expected);
}

TEST_F(PagesOptionTest, TheVersionSwitchesOnTheMainPageOnlyAndIsNeverSaved) {
    TraceCapture trace;
    PressOpener(Option::kOpeningCount);
    option->Btn_ChangeVersion();
    EXPECT_TRUE(Kept(world()).game.isArcade);
    // The label names the version that a press would switch to, so it offers the personal one
    // while the arcade one is on.
    EXPECT_EQ(option->btnText_changeVersion->text, "切换为个人版");
    // nowPage is already mainMenu, so this wait rests on the fade and the page sequence having
    // ended, not on the page itself.
    ASSERT_TRUE(ReachPage(UIPage::mainMenu));
    EXPECT_TRUE(EventsInOrder({"version arcade", "fade 1 begin", "page mainMenu", "fade 0 end"}));
    EXPECT_TRUE(Find("/UIManager/mainMenu/btn_ranking")->activeSelf()) << "the main page rebuilt in the arcade version";

    ::Run(world()).game.gameState = GameState::score;
    // Only gameState has changed since the last switch and the main page is still the one shown,
    // so the refusal comes from the state and not from the visible page.
    option->Btn_ChangeVersion();
    EXPECT_TRUE(Kept(world()).game.isArcade) << "outside the main page nothing changes";
    EXPECT_EQ(option->btnText_changeVersion->text, "切换为个人版");
    EXPECT_EQ(CountEvents("version personal"), 0);

    ::Run(world()).game.gameState = GameState::mainMenu;
    option->Btn_ChangeVersion();
    EXPECT_FALSE(Kept(world()).game.isArcade);
    EXPECT_EQ(FileNames(data.path()), std::vector<std::string>{}) << "the version is never saved";
}

// --- stored values that would break the game ---

TEST_F(PagesOptionTest, ACameraSizeOfZeroOrBelowIsStoredButTheLensKeepsItsSize) {
    PressOpener(Option::kOpeningCount);
    for (const char* size : {"0", "-4"}) {
        option->inputFields[6]->SetText(size);
        option->Btn_SaveSetting();
        // The list takes the number as typed; the guard acts when the size is applied. Both the
        // VCamera and the virtual camera it holds must stay at the starting 6.
        EXPECT_EQ(Kept(world()).saves.settingsData.list[6], std::stoi(size));
        EXPECT_EQ(world().Single<VCamera>()->orthoSize, 6) << size;
        EXPECT_EQ(world().Single<VCamera>()->virtualCamera->orthoSize, 6) << size;
    }
}

TEST_F(PagesOptionTest, AWalkThatWouldNotBeFiniteStopsTheBodyInstead) {
    auto* walker = Find("/Player")->GetComponent<AnimationController>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->rb, nullptr);
    // A finite walk first gives the body a speed, so the zero after the NaN walk shows that the
    // body was stopped and not merely left alone.
    walker->Move_rb({1, 0}, 400);
    EXPECT_GT(walker->rb->velocity.x, 0);
    walker->Move_rb({NAN, 0}, 400);
    EXPECT_EQ(walker->rb->velocity, (tf::Vector2{0, 0}));
    // The finite y part is dropped too: one bad component zeroes the whole velocity.
    walker->Move_rb({INFINITY, 1}, 400);
    EXPECT_EQ(walker->rb->velocity, (tf::Vector2{0, 0}));
}

TEST_F(PagesOptionTest, AnEndingCounterEditedBelowZeroCountsFromZeroAndOneAtTheTopStaysThere) {
    Kept(world()).saves.times_end = -5;
    // From -5 the result is 1, that is 0 + 1, and not -4. The file must hold the same corrected
    // number.
    world().Single<SaveManager>()->SaveEnding(1);
    EXPECT_EQ(Kept(world()).saves.times_end, 1);
    const auto stored = nrbf::DecodeInt32(ReadBytes(data.File("savedTimesEnd.txt")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.value(), 1);

    // Adding one here would overflow a signed integer, which is undefined in C++, so the counter
    // has to stop at its maximum.
    Kept(world()).saves.times_end = INT32_MAX;
    world().Single<SaveManager>()->SaveEnding(1);
    EXPECT_EQ(Kept(world()).saves.times_end, INT32_MAX);
}

TEST_F(PagesOptionTest, AChatterRangeWithItsLowerBoundNotBelowItsUpperWaitsTheLowerBoundAtLeastASecond) {
    // The talk must still be waiting after framesUntried frames and be taken by framesTried, which
    // leaves a window of 20 frames around the expected moment.
    struct Case {
        tf::Vector2 range;
        int framesUntried, framesTried;
    };
    // The windows centre on 60 frames for each second: a lower bound of 5 gives 300 frames and 2
    // gives 120. A lower bound of 0 is raised to one second, hence 60.
    for (const Case c : {Case{{5, 3}, 290, 310}, Case{{0, 0}, 50, 70}, Case{{2, 2}, 110, 130}}) {
        world().Single<Settings>()->ranTime = c.range;
        ::Run(world()).talk.randomTalkList = {"ran_ro_m&va_m"};
        TalkBox* tb = world().Single<TalkBox>();
        tb->StartSequence("PlayRandomTalk", tb->PlayRandomTalk());
        Frames(c.framesUntried);
        EXPECT_EQ(::Run(world()).talk.randomTalkList.size(), 1u) << c.range.x << " " << c.range.y;
        // Runs only the remainder, so the total since the start is framesTried: 290 + 20 = 310 in
        // the first case.
        Frames(c.framesTried - c.framesUntried);
        EXPECT_TRUE(::Run(world()).talk.randomTalkList.empty()) << c.range.x << " " << c.range.y;
        // Ends the sequence and the talk it may have started, so that the next case measures its
        // wait from its own start.
        tb->StopSequence("PlayRandomTalk");
        tb->ExitGame();
    }
}

}  // namespace
}  // namespace game_test
