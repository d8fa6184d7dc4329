// A rescued character who joins without becoming the follower is seen to go somewhere: its head
// flies from where it stood into its place in the profile bar, with a sound, and the head there
// lights as it lands. The played character's couple partner, who becomes the follower, lights
// its head at once and flies nowhere. Played on the game's own scenes, the rescue walk included;
// the flight keeps game time, so it stands still while the game is paused.
#include <optional>
#include <stdexcept>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/ProfileManager.h"
#include "Assets/Scripts/RunState.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

// Where a head's picture is drawn at rest in the bar (screen points, y up), and how wide.
tf::Vector2 HeadAt(int place) { return {866.4f + 124.0f * static_cast<float>(place), 1003}; }
constexpr float kHeadWidth = 256 * 0.48f;
// The flight lasts 0.8 s of game time: 48 frames.
constexpr int kFlightFrames = 48;

class FlyingHeadTest : public RealPlayTest {
protected:
    void SetUp() override {
        RealPlayTest::SetUp();
        if (HasFatalFailure()) return;
        bar = world().Single<ProfileManager>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->flyingHead, nullptr) << "the bar has its flying picture";
    }

    /// 开始游戏, the opening narration skipped, until the run is under way.
    void StartRun() {
        PressStart();
        int n = 0;
        ASSERT_TRUE(RunUntil([&] {
            if (++n % 20 == 0) Key(tf::Key::Space);
            return ::Run(world()).game.gameState == GameState::play && !SwitchRunning() && !::Run(world()).fade.isFading;
        }, 60 * 60)) << "the run never got under way";
    }
    /// Leaves the run for the main page, as the pause panel's 返回主菜单 does.
    void BackToMenu() {
        world().Single<PauseMenu>()->Pause();
        world().Single<PauseMenu>()->ExitToMenu();
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::mainMenu && !SwitchRunning(); }))
            << "the menu never came back";
    }
    void Key(tf::Key k) {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, k));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, k));
    }
    /// Plays `id`, as a member of the team.
    void Play(const std::string& id) {
        if (!Player::IncludeThis(world(), id)) ::Run(world()).player.list_charaIDinTeam.Add(id);
        bar->UpdateAllUI();
        world().Single<Player>()->ChangeChara(id);
    }
    ProfileGUI& Head(const std::string& id) {
        for (ProfileGUI* h : bar->profileGUIs)
            if (ToText(h->charaID) == id) return *h;
        throw std::runtime_error("no head " + id);
    }
    static bool Coloured(const ProfileGUI& h) { return h.beEnabled && h.color_all->activeSelf() && !h.black_head->enabled(); }
    /// The character waiting on this floor, put a step to the right of the player, met (on the
    /// ready list) and handed over as its talk's end would: it walks to the player and joins.
    tf::GameObject& Rescue(const std::string& id) {
        tf::GameObject* chara = world().FindByPath("/MapCheck/Charas/" + id);
        if (!chara || !chara->activeInHierarchy()) throw std::runtime_error("no " + id + " on this floor");
        chara->SetPosition(world().Single<Player>()->gameObject().position() + tf::Vector3{2.5f, 0, 0});
        Frames(1);
        chara->GetComponent<PartnerEnterTrigger>()->CheckEnterReadyTeam();
        chara->GetComponent<PartnerEnterTrigger>()->EnterTeam();
        return *chara;
    }
    /// The flying picture on the screen (centre and width, screen points); nothing when it is not shown.
    std::optional<tf::Rect> Picture() {
        tf::GameObject& p = bar->flyingHead->gameObject();
        if (!p.activeInHierarchy()) return std::nullopt;
        const auto box = tf::UILayout::BoxOf(p);
        return box ? std::optional<tf::Rect>(box->ScreenRect()) : std::nullopt;
    }
    /// Runs frames until `id` is in the team; where the character last stood, as the camera
    /// showed it: its sprite's rectangle (one world unit high), screen points.
    tf::Rect RunToTheJoin(tf::GameObject& chara, const std::string& id) {
        tf::Vector2 stood = chara.position().xy();
        for (int i = 0; i < 600 && !Player::IncludeThis(world(), id); ++i) {
            stood = chara.position().xy();
            Frames(1);
        }
        const tf::Vector2 feet = tf::WorldToScreenPoint(world(), stood);
        const float unit = tf::WorldToScreenPoint(world(), stood + tf::Vector2{0, 1}).y - feet.y;
        return {feet.x - unit / 2, feet.y, unit, unit};
    }

    ProfileManager* bar = nullptr;
};

struct JoinCase {
    const char* played;
    const char* joiner;
    int place;  ///< the joiner's place in the bar
    bool flies;
};

TEST_F(FlyingHeadTest, AJoinerWhoIsNotThePartnerFliesItsHeadFromWhereItStoodToItsPlaceAndLandsLit) {
    const JoinCase cases[] = {
        {"ro_m", "va_m", 1, false},  // becomes the follower
        {"ro_m", "ro_s", 2, true},
        {"ro_m", "va_s", 3, true},
        {"ro_s", "va_s", 3, false},
        {"ro_s", "va_m", 1, true},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(std::string("playing ") + c.played + ", " + c.joiner + " joins");
        ASSERT_NO_FATAL_FAILURE(StartRun());
        Play(c.played);
        TraceCapture trace(TraceCapture::FramePrefix::Strip);
        tf::GameObject& chara = Rescue(c.joiner);
        const tf::Rect stood = RunToTheJoin(chara, c.joiner);
        ASSERT_TRUE(Player::IncludeThis(world(), c.joiner)) << "the rescue walk ended";
        EXPECT_FALSE(chara.activeSelf()) << "the character left the floor";
        EXPECT_EQ(CountEvents(std::string("head-flies ") + c.joiner), c.flies ? 1 : 0);
        EXPECT_EQ(CountEvents("se fly"), c.flies ? 1 : 0);
        if (!c.flies) {
            EXPECT_TRUE(Coloured(Head(c.joiner))) << "the partner's head lights at once";
            EXPECT_FALSE(Picture().has_value());
            EXPECT_TRUE(world().Single<Player>()->partner->isEnable) << "and it follows";
            EXPECT_EQ(world().Single<Player>()->partner->AC->animators.at(0)->controller, std::string("Anim/") + c.joiner);
        } else {
            const auto start = Picture();
            ASSERT_TRUE(start.has_value()) << "the head is in the air";
            EXPECT_EQ(bar->flyingHead->sprite, std::string("Sprites/Profiles/") + c.joiner);
            const tf::Rect head{stood.x, stood.y + stood.height / 2, stood.width, stood.height / 2};
            EXPECT_TRUE(head.Contains(start->center()))
                << "it rises from the character's head: (" << start->center().x << ", " << start->center().y
                << ") against the sprite at (" << stood.x << ", " << stood.y << ") " << stood.width << " wide";
            EXPECT_LT(start->width, kHeadWidth) << "smaller there than in the bar";
            std::optional<tf::Rect> last = start;
            int frames = 0;
            for (; frames < 120 && Picture(); ++frames) {
                EXPECT_FALSE(Coloured(Head(c.joiner))) << "dark until it lands, frame " << frames;
                last = Picture();
                Frames(1);
            }
            EXPECT_GE(frames, kFlightFrames - 2) << "a flight of 0.8 s";
            EXPECT_LE(frames, kFlightFrames + 1);
            EXPECT_NEAR(last->center().x, HeadAt(c.place).x, 4) << "it came down on its own place";
            EXPECT_NEAR(last->center().y, HeadAt(c.place).y, 4);
            EXPECT_NEAR(last->width, kHeadWidth, 4) << "at the head's size";
            EXPECT_TRUE(Coloured(Head(c.joiner))) << "it landed lit";
        }
        EXPECT_EQ(CountEvents("chara " + std::string(c.joiner)), 0) << "joining switches nobody";
        ASSERT_NO_FATAL_FAILURE(BackToMenu());
    }
}

TEST_F(FlyingHeadTest, TheFlightStandsStillWhileTheGameIsPausedAndLandsAfterwards) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    tf::GameObject& chara = Rescue("ro_s");
    RunToTheJoin(chara, "ro_s");
    ASSERT_EQ(CountEvents("head-flies ro_s"), 1);
    Frames(kFlightFrames / 2);
    const auto midway = Picture();
    ASSERT_TRUE(midway.has_value());
    world().Single<PauseMenu>()->Pause();
    ASSERT_TRUE(PauseMenu::IsPaused(world()));
    Frames(1);
    const auto paused = Picture();
    ASSERT_TRUE(paused.has_value());
    Frames(180);
    ASSERT_TRUE(Picture().has_value()) << "three seconds paused and still in the air";
    EXPECT_EQ(Picture()->center(), paused->center());
    EXPECT_EQ(Picture()->width, paused->width);
    EXPECT_FALSE(Coloured(Head("ro_s")));

    world().Single<PauseMenu>()->Resume();
    ASSERT_TRUE(RunUntil([&] { return !Picture(); }, kFlightFrames)) << "it flies on and lands";
    EXPECT_TRUE(Coloured(Head("ro_s")));
}

TEST_F(FlyingHeadTest, ASecondJoinLandsTheHeadStillInTheAirAndANewRunTakesThePictureAway) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    tf::GameObject& ro_s = Rescue("ro_s");
    RunToTheJoin(ro_s, "ro_s");
    Frames(5);
    ASSERT_TRUE(Picture().has_value());
    tf::GameObject& va_s = Rescue("va_s");
    RunToTheJoin(va_s, "va_s");
    EXPECT_TRUE(Coloured(Head("ro_s"))) << "the first head landed when the second took off";
    EXPECT_FALSE(Coloured(Head("va_s")));
    ASSERT_TRUE(Picture().has_value());
    EXPECT_EQ(bar->flyingHead->sprite, "Sprites/Profiles/va_s");

    bar->Restart();  // a new run while it flies
    EXPECT_FALSE(Picture().has_value());
    Frames(kFlightFrames + 2);
    EXPECT_FALSE(Coloured(Head("va_s"))) << "nothing lands in the new run";
    EXPECT_FALSE(Coloured(Head("ro_s")));
}

}  // namespace
}  // namespace game_test
