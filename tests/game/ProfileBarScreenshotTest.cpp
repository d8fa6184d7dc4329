// The team profile bar drawn offscreen in a run on the real scenes, at 1280x720 and 1920x1080:
// three members in colour and the others as silhouettes, the frame on the played head, the book
// icon and the cheat button. TWOFLOORS_KEEP_SHOTS=DIR keeps the pictures there, to look at.
#include <algorithm>
#include <string>

#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/ProfileManager.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "OffscreenGame.h"

namespace game_test {
namespace {

struct ShotSize {
    int width, height;
};
void PrintTo(const ShotSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class ProfileBarShot : public ::testing::TestWithParam<ShotSize>, protected OffscreenGame {
protected:
    static void SetUpTestSuite() { sdl = new tf::SdlLibraries(); }
    static void TearDownTestSuite() { delete sdl; }

    ProfileBarShot() : OffscreenGame(GetParam().width, GetParam().height) {}

    /// 开始游戏 (the menu is up), then Space now and then to skip the narration, until nothing
    /// covers the bar.
    void StartRun() {
        tf::GameObject* start = world->FindByPath("/UIManager/mainMenu/btn_start");
        ASSERT_NE(start, nullptr);
        start->GetComponent<Button>()->OnPointerDown({});
        start->GetComponent<Button>()->OnPointerUp({});
        const tf::GameObject* panel = world->FindByPath("/PlayUI/black");
        ASSERT_NE(panel, nullptr);
        const auto underWay = [&, panel] {
            const auto* s = world->Single<SceneControllerManager>();
            return ::Run(*world).game.gameState == GameState::play && !::Run(*world).fade.isFading && s &&
                   !s->IsSequenceRunning("_FadeAndSwitchScenes") && !panel->activeInHierarchy();
        };
        for (int i = 0; i < 3600 && !underWay(); ++i) {
            if (i % 20 == 0) input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Space));
            if (i % 20 == 1) input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Space));
            Frames(1);
        }
        ASSERT_TRUE(underWay()) << "the run never got under way";
    }
    void Shoot() { OffscreenGame::Shoot("bar.png", "profile_bar_" + std::to_string(GetParam().width) + ".png"); }
    /// Brightest channel summed over a small square around a canvas point: a coloured face is
    /// bright, a silhouette is not.
    int Brightness(float x, float y) const {
        int sum = 0;
        for (float j = -6; j <= 6; j += 3)
            for (float i = -6; i <= 6; i += 3) {
                const ShotPixel c = At(x + i, y + j);
                sum += std::max({c.r, c.g, c.b});
            }
        return sum / 25;
    }
    /// Pixels passing `test` in a square of `size` canvas units centred on (x, y).
    template <class Test>
    int Count(float x, float y, float size, Test test) const {
        int n = 0;
        for (float j = y - size / 2; j < y + size / 2; j += 1.5f)
            for (float i = x - size / 2; i < x + size / 2; i += 1.5f) n += test(At(i, j));
        return n;
    }
    /// Middle of the head in place `i` of the bar, from the top-left.
    static float HeadX(int i) { return 866.4f + 124.0f * static_cast<float>(i); }
    static constexpr float kHeadY = 77;

    static inline tf::SdlLibraries* sdl = nullptr;
};

TEST_P(ProfileBarShot, MembersInColourTheOthersDarkTheFrameOnThePlayedHeadAndBothIcons) {
    Frames(60);                  // the menu, the save files read
    Kept(*world).saves.times_end = 7;  // enough finished runs for the cheat button at the run's start
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ProfileManager* bar = world->Single<ProfileManager>();
    ASSERT_NE(bar, nullptr);
    for (const char* id : {"va_m", "va_s"}) ::Run(*world).player.list_charaIDinTeam.Add(id);
    bar->UpdateAllUI();
    bar->profileGUIs.at(1)->Choose();  // play va_m
    Player::GetItem(*world, ItemID::book);
    EventHandler::Call_Event_ItemGet(*world);
    Frames(2);
    ASSERT_NO_FATAL_FAILURE(Shoot());

    const int faceY = kHeadY + 8;  // the faces sit a little below the middle of the pictures
    for (int i : {0, 1, 3}) EXPECT_GT(Brightness(HeadX(i), faceY), 150) << "member in place " << i << " in colour";
    for (int i : {2, 4, 5, 6, 7}) EXPECT_LT(Brightness(HeadX(i), faceY), 60) << "silhouette in place " << i;
    // The frame's rose ring, off its gold studs (every 45 degrees), round va_m and not round va_s.
    const auto rose = [](ShotPixel c) { return c.r > 170 && c.g < 120 && c.b < 150; };
    const auto ringAt = [&](int place) {
        for (float r = 55; r <= 67; r += 1)
            if (rose(At(HeadX(place) + r * 0.3827f, kHeadY - r * 0.9239f))) return true;
        return false;
    };
    EXPECT_TRUE(ringAt(1)) << "the frame on the played head";
    EXPECT_FALSE(ringAt(3)) << "no frame on another member";
    const auto gold = [](ShotPixel c) { return c.r > 200 && c.g > 150 && c.b < 110; };
    const auto red = [](ShotPixel c) { return c.r > 170 && c.g < 100 && c.b < 120; };
    EXPECT_GT(Count(1852, kHeadY, 60, red), 40) << "the book icon in full colour";
    EXPECT_TRUE(bar->btn_cheat->activeInHierarchy());
    EXPECT_GT(Count(1854, 210, 60, gold), 20) << "the wand's star on the cheat button below the bar";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProfileBarShot, ::testing::Values(ShotSize{1280, 720}, ShotSize{1920, 1080}));

}  // namespace
}  // namespace game_test
