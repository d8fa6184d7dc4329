// A head of the profile bar: touching a member plays it, moves the frame and brings its partner
// along; a silhouette ignores touches, and no touch on the bar reaches the joystick.
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "ProfileBarTestSupport.h"

namespace game_test {
namespace {

// --- touches and keys ---

TEST_F(ProfileBarTest, TouchingAMemberPlaysItMovesTheFrameAndBringsItsPartnerAlong) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Team({"va_m"});
    bar->UpdateAllUI();
    TraceCapture trace;
    Down(HeadAt(1));
    EXPECT_EQ(PictureAt(Head("va_m")), Settings::avatar_down) << "the picture dips while held";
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
    EXPECT_EQ(CountEvents("chara va_m"), 2);
    EXPECT_EQ(bar->nowSelected, &Head("va_m"));
}

TEST_F(ProfileBarTest, ASilhouetteIgnoresTouchAndKeyAndTheTouchDoesNotReachTheJoystick) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    TraceCapture trace;
    Down(HeadAt(2));  // ro_s, not rescued
    EXPECT_EQ(PictureAt(Head("ro_s")), Settings::avatar_normal);
    EXPECT_FALSE(world().FindByPath("/JoystickCanvas/TouchArea/Joystick")->activeSelf()) << "the bar took the touch";
    Up(HeadAt(2));
    Key(tf::Key::Num3);
    EXPECT_EQ(::Run(world()).player.now_charaID, "ro_m");
    EXPECT_EQ(bar->nowSelected, &Head("ro_m"));
    EXPECT_EQ(CountEvents("se yes"), 0);
    EXPECT_EQ(CountEvents("chara ro_s"), 0);
}

}  // namespace
}  // namespace game_test
