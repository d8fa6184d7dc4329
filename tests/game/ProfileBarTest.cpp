// The team profile bar on the game's own scenes, in a run: the heads of a new run, a head coming
// into colour when its character joins, touches and number keys switching the protagonist (and
// silhouettes ignoring both), the book icon and the cheat button.
#include <array>
#include <stdexcept>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"

#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/ProfileManager.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {
namespace {

// Plays the profile bar through the real scenes, from the state of a fresh run to touches, keys,
// joins, a restart and the bar's destruction. SetUp brings the world up and finds the bar,
// StartRun gets past the menu and narration, and the small helpers push input or read a head's
// picture, frame and colour. The team lives in the run state, not in the bar, so a test that edits
// it directly calls UpdateAllUI afterwards to let the heads catch up. kIds gives the ids in bar
// order: index i is the head in place i.
const std::array<std::string, 8> kIds{"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};

// Fixture shared by the tests below. The input helpers run frames themselves, so a test can check
// the state between a press and its release.
class ProfileBarTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        // A fatal assertion inside StartUp returns only from StartUp, so the wrapper is needed to
        // stop here as well. The bar can be looked up only once the scenes are up.
        ASSERT_NO_FATAL_FAILURE(StartUp());
        bar = world().Single<ProfileManager>();
        ASSERT_NE(bar, nullptr);
        // Later code indexes profileGUIs from 0 to 7 without checking, and relies on this.
        ASSERT_EQ(bar->profileGUIs.size(), 8u);
    }
    void TearDown() override { GameTest::TearDown(); }  // the world goes while the services still exist

    /// 开始游戏, the opening narration skipped line by line, until the run is under way with
    /// nothing over the bar.
    void StartRun() {
        tf::GameObject* start = world().FindByPath("/UIManager/mainMenu/btn_start");
        ASSERT_NE(start, nullptr);
        // Press and release go straight to the button component, so its place on the screen does
        // not matter here.
        start->GetComponent<Button>()->OnPointerDown({});
        start->GetComponent<Button>()->OnPointerUp({});
        int n = 0;
        // The condition has a side effect: on every 20th check it taps Space, and that tap runs
        // two frames of its own. Play state alone is not enough to stop, since a scene switch or a
        // fade may still be going on.
        ASSERT_TRUE(RunUntil([&] {
            if (++n % 20 == 0) Key(tf::Key::Space);
            return ::Run(world()).game.gameState == GameState::play && !SwitchRunning() && !::Run(world()).fade.isFading;
        }, 60 * 60)) << "the run never got under way";
    }
    // Finds a head by id, not by place. It throws for an unknown id, so callers get a valid
    // reference and need no null check.
    ProfileGUI& Head(const std::string& id) {
        for (ProfileGUI* h : bar->profileGUIs)
            if (ToText(h->charaID) == id) return *h;
        throw std::runtime_error("no head " + id);
    }
    /// Where a head's picture is drawn at rest (screen points, y up): the bar spans 1032 at the
    /// top right, its heads 112 apart from 960.
    static tf::Vector2 HeadAt(size_t place) { return {866.4f + 124.0f * static_cast<float>(place), 1003}; }
    // Press and release are pushed in separate frames, so the game gets a frame with the key down
    // before it comes up.
    void Key(tf::Key k) {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, k));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, k));
        Frames(1);
    }
    // Sends the press through the input queue, so what lies at that point decides who gets it,
    // unlike a direct call of OnPointerDown. The pointer stays down until Up.
    void Down(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
    }
    void Up(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }
    /// Characters straight into the team, as joining would, without the bar hearing of it.
    void Team(const std::vector<std::string>& ids) const {
        // Ids already in the team are skipped. With all eight of kIds in a new run, ro_m is not
        // added a second time.
        for (const auto& id : ids)
            if (!Player::IncludeThis(world(), id)) ::Run(world()).player.list_charaIDinTeam.Add(id);
    }
    // The local position does not depend on the head's place in the bar, so one resting value and
    // one pressed value fit all heads.
    static tf::Vector2 PictureAt(const ProfileGUI& h) { return h.color_all->localPosition().xy(); }
    static bool Framed(const ProfileGUI& h) { return h.selected && h.selected->enabled(); }
    // All three signs must agree; a head with its colour picture on but the black head still
    // showing does not count as coloured.
    static bool Coloured(const ProfileGUI& h) {
        return h.beEnabled && h.color_all->activeSelf() && !h.black_head->enabled();
    }
    // Ids come out in bar order, so comparing the whole list also proves that no other head is in
    // colour.
    std::vector<std::string> ColouredIds() const {
        std::vector<std::string> out;
        for (const ProfileGUI* h : bar->profileGUIs)
            if (Coloured(*h)) out.emplace_back(ToText(h->charaID));
        return out;
    }

    // Owned by the world and found again for each test; it dangles once a test destroys the bar.
    ProfileManager* bar = nullptr;
};

// --- a new run ---

TEST_F(ProfileBarTest, TheBarHoldsTheEightHeadsInCharacterOrderWithTheirPartsAndItsTwoIcons) {
    for (size_t i = 0; i < kIds.size(); ++i) {
        const ProfileGUI& h = *bar->profileGUIs[i];
        EXPECT_EQ(ToText(h.charaID), kIds[i]);
        EXPECT_NE(h.black_head, nullptr) << kIds[i];
        // Asserted, not just expected, because the helpers that read a head use color_all without
        // a null check.
        ASSERT_NE(h.color_all, nullptr) << kIds[i];
        EXPECT_NE(h.selected, nullptr) << kIds[i];
    }
    ASSERT_NE(bar->btn_cheat, nullptr);
    ASSERT_NE(bar->obj_book, nullptr);
}

TEST_F(ProfileBarTest, ANewRunLeavesOnlyRoMInColourAndFramed) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_EQ(ColouredIds(), std::vector<std::string>{"ro_m"});
    EXPECT_EQ(bar->nowSelected, &Head("ro_m"));
    for (const ProfileGUI* h : bar->profileGUIs) {
        // Compares two truths, so it fails both when ro_m lacks the frame and when another head
        // has it.
        EXPECT_EQ(Framed(*h), h == &Head("ro_m")) << ToText(h->charaID);
        EXPECT_EQ(PictureAt(*h), Settings::avatar_normal) << ToText(h->charaID);
    }
    EXPECT_FALSE(bar->obj_book->activeSelf());
    EXPECT_FALSE(bar->btn_cheat->activeSelf()) << "a fresh data folder has no finished runs";

    // A run that went on (two members, va_m played and half pressed, the book) is undone by the next.
    ::Run(world()).player.list_charaIDinTeam_ready = {"va_m", "ro_s"};
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_m);
    // The join event colours only the head it names. Without this refresh ro_s would still be a
    // silhouette and would ignore the press below.
    bar->UpdateAllUI();
    Head("va_m").OnPointerDown({});
    Head("va_m").OnPointerUp({});
    // No release follows, which leaves the picture in its pressed place for Restart to put back.
    Head("ro_s").OnPointerDown({});
    ::Run(world()).player.itemList.Add("book");
    ::Run(world()).player.list_charaIDinTeam = {"ro_m"};
    ::Run(world()).player.itemList.Clear();
    // Team and items were reset by hand just above, but the character last played was not; the
    // selection must return to ro_m all the same.
    bar->Restart();
    EXPECT_EQ(ColouredIds(), std::vector<std::string>{"ro_m"});
    EXPECT_EQ(bar->nowSelected, &Head("ro_m"));
    EXPECT_FALSE(Framed(Head("va_m"))) << "the frame left the head played last run";
    EXPECT_TRUE(Framed(Head("ro_m")));
    EXPECT_EQ(PictureAt(Head("ro_s")), Settings::avatar_normal) << "a head left pressed is at rest again";
    EXPECT_FALSE(bar->obj_book->activeSelf());
}

// --- joining ---

TEST_F(ProfileBarTest, AJoinColoursOnlyTheNamedHeadTheOtherJoinerWaitsForTheFloorChange) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    TraceCapture trace;
    ::Run(world()).player.list_charaIDinTeam_ready = {"va_m", "ro_s"};
    // One event brings everyone in the ready list into the team, while the id it carries picks the
    // single head to colour.
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::ro_s);  // ro_s's walk ended; va_m was met before
    EXPECT_TRUE(Player::IncludeThis(world(), "va_m"));
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_s"));
    Frames(60);  // ro_s's head flies into the bar first
    EXPECT_EQ(ColouredIds(), (std::vector<std::string>{"ro_m", "ro_s"}));

    // The refresh colours heads from the team, so va_m now appears, and ahead of ro_s because the
    // list follows the bar, not the order of joining.
    bar->AfterChangeMap();
    EXPECT_EQ(ColouredIds(), (std::vector<std::string>{"ro_m", "va_m", "ro_s"}));
    EXPECT_EQ(bar->nowSelected, &Head("ro_m")) << "a floor change keeps the selection";
    EXPECT_EQ(CountEvents("chara va_m") + CountEvents("chara ro_s"), 0) << "joining switches nobody";
}

// --- touches and keys ---

TEST_F(ProfileBarTest, TouchingAMemberPlaysItMovesTheFrameAndBringsItsPartnerAlong) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Team({"va_m"});
    // Needed before the touch: Team tells the bar nothing, and a head still dark would ignore it.
    bar->UpdateAllUI();
    TraceCapture trace;
    Down(HeadAt(1));
    EXPECT_EQ(PictureAt(Head("va_m")), Settings::avatar_down) << "the picture dips while held";
    // Counted before the release, which ties the sound to the press and the switch to the release.
    EXPECT_EQ(CountEvents("se yes"), 1);
    EXPECT_EQ(::Run(world()).player.now_charaID, "ro_m") << "nothing switches before the release";
    Up(HeadAt(1));
    EXPECT_EQ(::Run(world()).player.now_charaID, "va_m");
    EXPECT_EQ(PictureAt(Head("va_m")), Settings::avatar_normal);
    EXPECT_EQ(bar->nowSelected, &Head("va_m"));
    EXPECT_TRUE(Framed(Head("va_m")));
    EXPECT_FALSE(Framed(Head("ro_m")));
    EXPECT_TRUE(world().Single<Player>()->partner->isEnable) << "ro_m follows va_m";
    EXPECT_EQ(world().Single<Player>()->partner->AC->animators.at(0)->controller, "Anim/ro_m");

    // The head already played, touched again, switches to the same character again.
    Down(HeadAt(1));
    Up(HeadAt(1));
    // The trace covers both touches, so 2 means that each one made a switch, even the one on the
    // head already selected.
    EXPECT_EQ(CountEvents("chara va_m"), 2);
    EXPECT_EQ(bar->nowSelected, &Head("va_m"));
}

TEST_F(ProfileBarTest, ASilhouetteIgnoresTouchAndKeyAndTheTouchDoesNotReachTheJoystick) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    TraceCapture trace;
    Down(HeadAt(2));  // ro_s, not rescued
    EXPECT_EQ(PictureAt(Head("ro_s")), Settings::avatar_normal);
    // Read while the pointer is still down, so a joystick shown by the press could not have been
    // hidden again by the release.
    EXPECT_FALSE(world().FindByPath("/JoystickCanvas/TouchArea/Joystick")->activeSelf()) << "the bar took the touch";
    Up(HeadAt(2));
    Key(tf::Key::Num3);
    EXPECT_EQ(::Run(world()).player.now_charaID, "ro_m");
    EXPECT_EQ(bar->nowSelected, &Head("ro_m"));
    EXPECT_EQ(CountEvents("se yes"), 0);
    EXPECT_EQ(CountEvents("chara ro_s"), 0);
}

TEST_F(ProfileBarTest, NumberKeysChooseTheHeadInThatPlaceOfTheBar) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Team({kIds.begin(), kIds.end()});
    bar->UpdateAllUI();
    const tf::Key keys[] = {tf::Key::Num1, tf::Key::Num2, tf::Key::Num3, tf::Key::Num4,
                            tf::Key::Num5, tf::Key::Num6, tf::Key::Num7, tf::Key::Num8};
    // Each place comes up once. ro_m, selected at the start, is only fourth, so its key has to
    // switch back from another head.
    for (size_t i : {4u, 7u, 1u, 0u, 6u, 3u, 5u, 2u}) {
        // Made anew for each key, so the single sound expected below belongs to that key alone.
        TraceCapture trace;
        Key(keys[i]);
        EXPECT_EQ(::Run(world()).player.now_charaID, kIds[i]) << "key " << i + 1;
        EXPECT_EQ(bar->nowSelected, bar->profileGUIs[i]) << "key " << i + 1;
        EXPECT_EQ(CountEvents("se yes"), 1) << "key " << i + 1 << " sounds like a touch";
    }
}

TEST_F(ProfileBarTest, NumberKeysDoNothingOutsidePlay) {
    // StartRun is left out on purpose, while va_m is made a playable member, so only the game
    // state can be what refuses the key.
    Team({"va_m"});
    bar->UpdateAllUI();
    ::Run(world()).player.now_charaID = "ro_m";
    Key(tf::Key::Num2);  // in the menu
    EXPECT_EQ(::Run(world()).player.now_charaID, "ro_m");
}

// --- the book and the cheat button ---

TEST_F(ProfileBarTest, TheBookIconShowsAsSoonAsTheBookIsPickedUp) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_FALSE(bar->obj_book->activeSelf());
    Player::GetItem(world(), ItemID::book);
    // No frame runs between the event and the check, so the icon has to change within this call.
    EventHandler::Call_Event_ItemGet(world());
    EXPECT_TRUE(bar->obj_book->activeSelf());
}

struct CheatCase {
    int finishedRuns;
    bool arcade;
    bool shown;
};

TEST_F(ProfileBarTest, TheCheatButtonComesInThePersonalVersionAfterEnoughFinishedRuns) {
    // Six finished runs are too few and seven are enough, but arcade hides the button even at
    // seven.
    const CheatCase cases[] = {{0, false, false}, {6, false, false}, {7, false, true}, {7, true, false}, {6, true, false}};
    for (const CheatCase& c : cases) {
        Kept(world()).saves.times_end = c.finishedRuns;
        Kept(world()).game.isArcade = c.arcade;
        // The kept values are changed behind the bar's back; Restart makes it decide again about
        // the button.
        bar->Restart();
        EXPECT_EQ(bar->btn_cheat->activeSelf(), c.shown) << c.finishedRuns << " runs, arcade " << c.arcade;
    }
}

TEST_F(ProfileBarTest, TouchingTheCheatButtonTurnsCheatModeOn) {
    // Set before StartRun so that the new run finds it. Reaching the number in the settings
    // exactly is enough.
    Kept(world()).saves.times_end = Kept(world()).settings.times_end;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_TRUE(bar->btn_cheat->activeInHierarchy());
    TraceCapture trace;
    // Comes to (1864, 880) with y counted upwards. If the button's layout changes, this point has
    // to follow.
    const tf::Vector2 button{1916 - 52, 1080 - 4 - 136 - 8 - 52};  // below the bar's right end
    Down(button);
    EXPECT_FALSE(::Run(world()).game.isCheat) << "only the release acts";
    Up(button);
    EXPECT_TRUE(::Run(world()).game.isCheat);
    EXPECT_EQ(world().Single<TimeManager>()->Text_countDown->text, "∞");
    EXPECT_EQ(CountEvents("cheat"), 1);
    EXPECT_EQ(CountEvents("se yes"), 1);
}

TEST_F(ProfileBarTest, InitializingAgainSubscribesNothingMoreAndTheBarLeavesTheHubWhenDestroyed) {
    // Other objects may listen to the same events, so the test keeps the starting counts and
    // compares against them, not against fixed numbers.
    const size_t joins = ::Events(world()).Event_CharaEnterTeam.Count(), items = ::Events(world()).Event_ItemGet.Count();
    const size_t clicks = bar->profileGUIs.front()->OnClick.Count();
    bar->Initialize();
    bar->Initialize();
    EXPECT_EQ(::Events(world()).Event_CharaEnterTeam.Count(), joins);
    EXPECT_EQ(::Events(world()).Event_ItemGet.Count(), items);
    EXPECT_EQ(bar->profileGUIs.front()->OnClick.Count(), clicks);

    world().Destroy(bar->gameObject());
    // The destruction is given a frame to take effect. From here on bar must not be used.
    Frames(1);
    ASSERT_EQ(world().Single<ProfileManager>(), nullptr);
    // No entry is left that would call the freed bar.
    EXPECT_EQ(::Events(world()).Event_CharaEnterTeam.Count(), joins - 1);
    EXPECT_EQ(::Events(world()).Event_ItemGet.Count(), items - 1);
    // Raises both events with the bar gone; an entry left behind would be called on freed memory
    // here.
    EventHandler::Call_Event_ItemGet(world());
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_m);
}

}  // namespace

}  // namespace game_test
