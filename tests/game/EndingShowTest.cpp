// The ending page on the game's own menu scene: the picture, the paragraphs typed with their
// highlighted stretches, the title banner, and the page that follows by game state; touches,
// Space, Enter and a pad's A move it on alike.
#include <algorithm>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EndingShow.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "PagesTestSupport.h"
#include "Platform/SpriteSource.h"
#include "Platform/UI/Utf8.h"
#include "support/Utf8Cases.h"

namespace game_test {
namespace {

// Wraps one character, not a whole stretch: "BC" is expected as Grey("B") + Grey("C"), each with
// its own pair of tags, because the page adds marked characters one at a time.
std::string Grey(const std::string& c) { return "<color=#b5b5b5><b>" + c + "</b></color>"; }

/// Every ending picture is 320x180 pixels here, so a page that takes the picture's own size
/// shows it.
class SmallPictures : public tf::SpriteSource {
public:
    std::optional<tf::SpriteSize> SizeOf(std::string_view path) override {
        // The match is by prefix, so end5 and end6 get the same size; other paths report no size.
        if (path.starts_with("Sprites/CGs/end")) return tf::SpriteSize{320, 180};
        return std::nullopt;
    }
};

class PagesEndingShowTest : public PagesTest {
protected:
    /// Opens the ending page in `state` for ending `id`, whose texts are replaced by these.
    void OpenEnding(GameState state, int id, std::vector<std::string> contents, std::string title = "停摆") {
        // Six blank endings come first, so only the entry for `id` has a title or paragraphs. An
        // id outside 0 to 5 fills nothing: ending 9 then has no entry at all, which one test below
        // relies on.
        Kept(world()).endings.list_endingTexts.assign(6, Ending{});
        if (id >= 0 && id < 6) Kept(world()).endings.list_endingTexts[static_cast<size_t>(id)] = Ending{std::move(title), std::move(contents)};
        ::Run(world()).game.gameState = state;
        ::Run(world()).game.nowEndID = id;
        // The state and the ending id are set before the page opens, because its picture and music
        // are chosen by the id on opening.
        Open(UIPage::endingShow);
        // ASSERT macros need a function that returns void, so the page reaches the tests through
        // `es` instead of a return value.
        es = ui->endingShow;
        ASSERT_NE(es, nullptr);
        ASSERT_NE(es->contentTextBox, nullptr);
        ASSERT_NE(es->arrow_contentsBox, nullptr);
        ASSERT_NE(es->titleTextBox, nullptr);
    }
    /// What the story box shows after the touch that starts the paragraph and after each
    /// frame, each text once, until the paragraph's arrow shows.
    std::vector<std::string> TypeParagraph() {
        // Starts a paragraph itself, so a test calls it once per paragraph. The first call leaves
        // the picture and types paragraph 0, the next call types paragraph 1.
        std::vector<std::string> seen;
        es->Btn_TouchNext();
        // The limit of 300 frames ends the loop for a paragraph whose arrow never shows; the texts
        // seen so far are returned.
        for (int i = 0; i < 300; ++i) {
            const std::string& now = es->contentTextBox->text;
            // The text is read before a frame passes, so a character shown by the touch itself is
            // recorded. A text that stands for several frames is kept once, and an empty box is
            // not a step.
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
            // Checked after the text is recorded, so the finished paragraph is the last entry.
            if (es->arrow_contentsBox->activeSelf()) break;
            Frames(1);
        }
        return seen;
    }
    /// The centre of the screen, on the page's touch area.
    static constexpr tf::Vector2 kOnThePage{960, 700};
    // Null until OpenEnding has run, and set again each time it runs.
    EndingShow* es = nullptr;
};

// --- typing ---

struct TypingCase {
    const char* name;
    const char* paragraph;
    // The distinct texts of the box in order, without the empty one at the start.
    std::vector<std::string> steps;
};

class PagesTypingTest : public PagesEndingShowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(PagesTypingTest, AParagraphIsTypedOneCharacterAtATimeWithItsStretchGreyAndBold) {
    const TypingCase& c = GetParam();
    OpenEnding(GameState::ending, 2, {c.paragraph});
    EXPECT_EQ(TypeParagraph(), c.steps);
    // TypeParagraph can also stop at its frame limit, so the arrow is checked on its own.
    EXPECT_TRUE(es->arrow_contentsBox->activeSelf());
    EXPECT_EQ(es->state, EndingShow_State::Text);
}

// In "A@BC#D" the A is plain, @ opens the stretch without a step of its own, B and C are wrapped
// one by one, # closes it and D is plain again: four steps from six signs. A # with no stretch
// open, or an @ inside one, disappears without changing the style.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, PagesTypingTest,
    ::testing::Values(
        TypingCase{"MarkedStretch", "A@BC#D", {"A", "A" + Grey("B"), "A" + Grey("B") + Grey("C"), "A" + Grey("B") + Grey("C") + "D"}},
        TypingCase{"ChineseStretch", "钟@停了#。", {"钟", "钟" + Grey("停"), "钟" + Grey("停") + Grey("了"), "钟" + Grey("停") + Grey("了") + "。"}},
        TypingCase{"StrayNumberSignIsDropped", "x#y", {"x", "xy"}},
        TypingCase{"SecondAtSignInsideAStretchIsDropped", "@a@b#c", {Grey("a"), Grey("a") + Grey("b"), Grey("a") + Grey("b") + "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step shows one more character as the text widget draws it, ill-formed bytes one each,
// so a stretch never wraps part of a character in its tags.
class PagesTypingUtf8Test : public PagesEndingShowTest, public ::testing::WithParamInterface<tf::test::Utf8Row> {};

TEST_P(PagesTypingUtf8Test, EachStepIsOneCharacterOfTheWidget) {
    const tf::test::Utf8Row& row = GetParam();
    // The same bytes twice, first plain and then as one marked stretch, so the two TypeParagraph
    // calls below can be held against each other.
    OpenEnding(GameState::ending, 2, {row.bytes, "@" + row.bytes + "#"});
    const auto plain = TypeParagraph();
    // `decoded` has one entry per character, so its size is the number of steps expected.
    EXPECT_EQ(plain.size(), row.decoded.size());
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.back(), row.bytes);

    const auto grey = TypeParagraph();
    std::string expected;
    // The loop has no step of its own: Next moves `i` past one character. For a three-byte
    // character at 0, `i` becomes 3 and substr(0, 3) is wrapped whole.
    for (size_t i = 0; i < row.bytes.size();) {
        const size_t from = i;
        tf::utf8::Next(row.bytes, i);
        expected += Grey(row.bytes.substr(from, i - from));
    }
    // The same count as for the plain paragraph, since the two markers add no step.
    EXPECT_EQ(grey.size(), row.decoded.size());
    ASSERT_FALSE(grey.empty());
    EXPECT_EQ(grey.back(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagesTypingUtf8Test, ::testing::ValuesIn(tf::test::Utf8Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesEndingShowTest, AParagraphOfOnlyTheMarkersShowsNothingAndItsArrowAtOnce) {
    OpenEnding(GameState::ending, 2, {"@#", "next"});
    // No frame runs between this touch and the checks, so the arrow has to show within the call
    // itself.
    es->Btn_TouchNext();
    EXPECT_EQ(es->contentTextBox->text, "");
    EXPECT_TRUE(es->arrow_contentsBox->activeSelf()) << "no wait at all";
}

TEST_F(PagesEndingShowTest, EachParagraphReplacesThePreviousOne) {
    OpenEnding(GameState::ending, 2, {"ab", "c"});
    // Types "ab" to its end, so the next touch moves from a finished paragraph to the second one.
    TypeParagraph();
    es->Btn_TouchNext();
    // The first character is there without a frame passing, and nothing of "ab" is left in front
    // of it.
    EXPECT_EQ(es->contentTextBox->text, "c");
    EXPECT_EQ(es->nowIndex, 1);
}

// --- moving on ---

TEST_F(PagesEndingShowTest, ThreeQuickTouchesDuringTheFirstParagraphSkipToTheBanner) {
    TraceCapture trace;
    OpenEnding(GameState::ending, 2, {"第一段很长很长很长很长", "第二段", "第三段"}, "停摆");
    Touch(kOnThePage);  // the picture: the story starts
    ASSERT_EQ(es->state, EndingShow_State::Text);
    // Each touch leaves the paragraph even while it is still being typed: index 0 to 1, 1 to 2,
    // and from 2, the last, to the banner.
    for (int i = 0; i < 3; ++i) Touch(kOnThePage);

    EXPECT_EQ(es->state, EndingShow_State::title);
    EXPECT_FALSE(es->contentsBox->activeSelf());
    EXPECT_TRUE(es->title->activeSelf());
    // The banner is a fixed spaced-out phrase with the ending's title put after it as it stands.
    EXPECT_EQ(es->titleTextBox->text, "恭 喜 你 解 锁 结 局 停摆");
    EXPECT_TRUE(EventsInOrder({"page endingShow", "ending-page CG", "ending-page Text", "ending-page title", "se hint"}));
}

TEST_F(PagesEndingShowTest, AnEndingWithNoParagraphsGoesFromTheFirstTouchToTheBanner) {
    OpenEnding(GameState::ending, 3, {}, "只有我们");
    // With no paragraph to show, the story state is passed over within the same touch.
    es->Btn_TouchNext();
    EXPECT_EQ(es->state, EndingShow_State::title);
    EXPECT_EQ(es->titleTextBox->text, "恭 喜 你 解 锁 结 局 只有我们");
}

TEST_F(PagesEndingShowTest, SpaceEnterAndAPadsAMoveThePageOnLikeATouch) {
    OpenEnding(GameState::ending, 2, {"a", "b"});
    // Three inputs, one step each: Space goes from the picture to paragraph 0, Return to paragraph
    // 1, and A past the last paragraph to the banner.
    PressKey(tf::Key::Space);
    EXPECT_EQ(es->state, EndingShow_State::Text);
    EXPECT_EQ(es->nowIndex, 0);
    PressKey(tf::Key::Return);
    EXPECT_EQ(es->nowIndex, 1);
    PressPad(tf::PadButton::A);
    EXPECT_EQ(es->state, EndingShow_State::title);
}

TEST_F(PagesEndingShowTest, KeysDoNothingWhileTheEndingPageIsNotShown) {
    OpenEnding(GameState::ending, 2, {"a"});
    // Another page takes its place, but `es` still points at the ending page, whose state must
    // stay at the picture.
    Open(UIPage::gallery);
    PressKey(tf::Key::Space);
    EXPECT_EQ(es->state, EndingShow_State::CG);
}

// One way on from the banner: the game state the page is opened in and the page that has to
// follow.
struct HandOverCase {
    const char* name;
    GameState state;
    UIPage next;
};

class PagesHandOverTest : public PagesEndingShowTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(PagesHandOverTest, TheTouchOnTheBannerOpensThePageOfTheState) {
    const HandOverCase& c = GetParam();
    OpenEnding(c.state, 4, {"a"}, "灯还亮着");
    es->Btn_TouchNext();  // the story
    es->Btn_TouchNext();  // past the last paragraph: the banner
    ASSERT_EQ(es->state, EndingShow_State::title);
    es->Btn_TouchNext();
    // The state changes with the touch itself, while the next page is only waited for afterwards.
    EXPECT_EQ(es->state, EndingShow_State::score);
    ASSERT_TRUE(ReachPage(c.next));
    // Comparing the whole list also proves that the ending page is no longer active.
    EXPECT_EQ(ActivePages(), std::vector<std::string>{std::string(ToText(c.next))});
    es->Btn_TouchNext();
    EXPECT_EQ(es->state, EndingShow_State::score) << "further touches do nothing";
}

INSTANTIATE_TEST_SUITE_P(States, PagesHandOverTest,
                         ::testing::Values(HandOverCase{"LostRunToTheMainPage", GameState::ending, UIPage::mainMenu},
                                           HandOverCase{"WonRunToTheScorePage", GameState::score, UIPage::scoreShow},
                                           HandOverCase{"ReplayBackToTheGallery", GameState::gallery, UIPage::gallery}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesEndingShowTest, InAnyOtherStateTheBannerStays) {
    TraceCapture trace;
    // With no paragraphs the first touch brings the banner, so the second is the one made on it.
    OpenEnding(GameState::newGame, 4, {});
    es->Btn_TouchNext();
    es->Btn_TouchNext();
    // Gives a page change time to begin; without one the page stays and the trace holds no fade,
    // which IndexOfEvent reports as -1.
    Frames(60);
    EXPECT_EQ(ui->nowPage, UIPage::endingShow);
    EXPECT_EQ(IndexOfEvent("fade 1 begin"), -1);
}

// --- the picture, the hint and the music ---

TEST_F(PagesEndingShowTest, ThePictureOfTheEndingIsShownAtItsOwnSize) {
    SmallPictures pictures;
    // Provided before the page opens, because the picture's size is asked for when it is shown.
    world().ProvideService<tf::SpriteSource>(&pictures);
    OpenEnding(GameState::ending, 4, {"a"});
    EXPECT_EQ(es->CG->sprite, "Sprites/CGs/end5") << "ending 4 is the fifth picture";
    const tf::RectTransform* rt = es->CG->GetComponent<tf::RectTransform>();
    EXPECT_EQ(rt->sizeDelta.x, 320);
    EXPECT_EQ(rt->sizeDelta.y, 180);
    // `pictures` is a local that the world knows by pointer, so it is withdrawn before it goes out
    // of scope.
    world().ProvideService<tf::SpriteSource>(nullptr);
}

TEST_F(PagesEndingShowTest, AnEndingWithoutPictureOrTextsKeepsThePictureAndGoesStraightToAnEmptyBanner) {
    // Opened first only to leave end6 in the picture, so that the ending without a picture has
    // something to keep.
    OpenEnding(GameState::ending, 5, {"a"});
    OpenEnding(GameState::ending, 9, {});
    EXPECT_EQ(es->CG->sprite, "Sprites/CGs/end6") << "no end10: the last picture stays";
    es->Btn_TouchNext();
    EXPECT_EQ(es->state, EndingShow_State::title);
    EXPECT_EQ(es->titleTextBox->text, "恭 喜 你 解 锁 结 局 ");
}

TEST_F(PagesEndingShowTest, TheHintShowsAfterTheWaitInRealSecondsAndNeverAfterAnEarlyTouch) {
    // With a wait of 1 second the hint is still hidden after 50 frames and shown after 65, so the
    // wait has to end between the two.
    Kept(world()).settings.time_CGWait = 1;
    OpenEnding(GameState::ending, 0, {"a"});
    world().SetTimeScale(0);  // real seconds: a paused game does not hold the hint back
    Frames(50);
    EXPECT_FALSE(es->btn_cg_hint->activeSelf());
    Frames(15);
    EXPECT_TRUE(es->btn_cg_hint->activeSelf());
    // Game time runs again for the second half, where an early touch is what keeps the hint away.
    world().SetTimeScale(1);

    OpenEnding(GameState::ending, 0, {"a"});
    EXPECT_FALSE(es->btn_cg_hint->activeSelf()) << "hidden again when the page opens";
    Frames(30);
    es->Btn_TouchNext();
    // 30 frames before the touch and 90 after it are well over the wait, so a hint that was merely
    // late would have shown.
    Frames(90);
    EXPECT_FALSE(es->btn_cg_hint->activeSelf());
}

TEST_F(PagesEndingShowTest, TheLostEndingsPlayTheFailMusicAndTheOthersTheWinMusic) {
    for (int id = 0; id < 6; ++id) {
        OpenEnding(GameState::ending, id, {"a"});
        // Endings 1 and 2 are the lost ones. All six run in one world, so the music also has to
        // change from win to fail at 1 and back at 3.
        EXPECT_EQ(world().Single<BGM>()->MusicClip(), id == 1 || id == 2 ? "velun_fail" : "velun_win") << "ending " << id;
    }
}

// --- the packaged texts ---

TEST_F(PagesEndingShowTest, TheEndingTextsHoldTheSixEndingsInIdOrderWithClosedStretches) {
    const std::vector<std::string> titles = {"「晴天的陌生人」", "「熄灯」", "「停摆」", "「只有我们」", "「灯还亮着」", "「未完待续」"};
    // OpenEnding is not used here, as it would put its own texts over the packaged ones.
    const auto& texts = Kept(world()).endings.list_endingTexts;
    ASSERT_EQ(texts.size(), titles.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].title, titles[i]);
        EXPECT_GE(texts[i].contents.size(), 3u) << titles[i];
        EXPECT_LE(texts[i].contents.size(), 5u) << titles[i];
        int stretches = 0;
        for (const std::string& p : texts[i].contents) {
            // Three lines of the story box hold about a hundred characters; more are cut off.
            const auto characters = std::count_if(p.begin(), p.end(), [](char c) { return (c & 0xC0) != 0x80; });
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "停",
            // three bytes long, counts as 1. The markers @ and # count as well, although they are
            // not shown.
            EXPECT_LE(characters, 100) << p;
            const auto at = p.find('@'), hash = p.find('#');
            // Compares two truths: it holds when both markers are there or both are missing, and
            // fails when a stretch is opened but not closed or the reverse.
            EXPECT_EQ(at == std::string::npos, hash == std::string::npos) << p;
            if (at != std::string::npos) {
                EXPECT_LT(at, hash) << p;
                // Counts paragraphs with a stretch, at most one each; the check after the loop
                // wants at least one per ending.
                ++stretches;
            }
        }
        EXPECT_GE(stretches, 1) << titles[i] << " has no phrase to turn on";
    }
}

}  // namespace
}  // namespace game_test

// The ending texts read from a resource of their own: a text that is not a list of endings is
// refused with a log line naming the resource, the ending and the member at fault, and the texts
// in use stay.
namespace game_test {
namespace {

struct TextsFault {
    const char* name;
    const char* text;
    const char* named;  ///< in the log line, after the resource's name
};
// GoogleTest finds this by its name and signature and prints the case's name for a parameter
// instead of its raw bytes.
void PrintTo(const TextsFault& c, std::ostream* os) { *os << c.name; }

class EndingTextsTest : public GameTest, public ::testing::WithParamInterface<TextsFault> {
protected:
    /// Reads `text` as the ending texts, with `inUse` the texts already read; what the
    /// reading logged.
    std::string Read(const std::string& text, std::vector<Ending> inUse = {}) {
        // The text is written before the world is made, and the world's resources folder is this
        // temporary one, so the page reads `text` and not the packaged endings.
        resources.Write(EndingShow::kTextsResource, text);
        tf::WorldConfig config = FixtureConfig(data.path());
        config.resourcesDir = resources.path().string();
        MakeWorld(config);
        // In place before the page reads, so a refused text can be seen to leave them alone and an
        // accepted one to replace them.
        Kept(world()).endings.list_endingTexts = std::move(inUse);
        tf::GameObject& ui = world().CreateScene("Menu").CreateRoot("UIManager");
        ::testing::internal::CaptureStderr();
        EndingShow& page = ui.AddComponent<EndingShow>();
        page.StartSequence("init", page._Initialize());  // finds the widgets and reads the texts
        // The reading runs as a sequence, so frames have to pass before the captured log is taken.
        Frames(2);
        return ::testing::internal::GetCapturedStderr();
    }

    TempFolder resources;
};

// A TEST_F on a fixture with parameters: no parameter is set here, so GetParam must not be called.
TEST_F(EndingTextsTest, AListOfEndingsIsRead) {
    // An empty log means the text was accepted. The second ending has no "contents" member, which
    // is allowed and gives an empty list.
    EXPECT_EQ(Read(R"([{"title":"「甲」","contents":["一","二"]},{"title":"「乙"}])"), "");
    ASSERT_EQ(Kept(world()).endings.list_endingTexts.size(), 2u);
    EXPECT_EQ(Kept(world()).endings.list_endingTexts[0].contents, (std::vector<std::string>{"一", "二"}));
    EXPECT_EQ(Kept(world()).endings.list_endingTexts[1].title, "「乙");
    EXPECT_TRUE(Kept(world()).endings.list_endingTexts[1].contents.empty());
}

TEST_P(EndingTextsTest, AFaultIsLoggedWithItsPlaceAndTheTextsInUseStay) {
    const TextsFault& c = GetParam();
    const std::string log = Read(c.text, {{"「在用」", {"旧的"}}});
    // The resource's name has to be followed by a colon and a space, with the place or the reason
    // named in the same log.
    EXPECT_NE(log.find(std::string(EndingShow::kTextsResource) + ": "), std::string::npos) << log;
    EXPECT_NE(log.find(c.named), std::string::npos) << "\"" << c.named << "\" in: " << log;
    ASSERT_EQ(Kept(world()).endings.list_endingTexts.size(), 1u);
    EXPECT_EQ(Kept(world()).endings.list_endingTexts[0].title, "「在用」");
}

// Places are paths into the list, counted from 0: /0/contents/2 is the third paragraph of the
// first ending. A text that cannot be parsed has no such path, so CutOff, which ends just after
// its line break, is placed by line instead.
INSTANTIATE_TEST_SUITE_P(
    Texts, EndingTextsTest,
    ::testing::Values(TextsFault{"NotAList", R"({"title":"「甲」"})", "not a list"},
                      TextsFault{"Empty", "[]", "empty"},
                      TextsFault{"AnEndingThatIsText", R"([{"title":"「甲」"}, "「乙」"])", "at /1: "},
                      TextsFault{"ATitleThatIsANumber", R"([{"title":"「甲」"}, {"title":2}])", "at /1/title: "},
                      TextsFault{"ContentsThatAreText", R"([{"title":"「甲」","contents":"一"}])", "at /0/contents: "},
                      TextsFault{"AParagraphThatIsANumber", R"([{"contents":["一","二",3]}])", "at /0/contents/2: "},
                      TextsFault{"CutOff", "[{\"title\":\n", "line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
