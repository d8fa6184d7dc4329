// The player's health: the new run's health by version, a hit and its 151-step blink, the bar,
// and the loss of the last point ending the run with ending 1.
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "PlayerTestSupport.h"
#include "support/EngineAccess.h"

namespace game_test {
namespace {

// Starts a run in either version and reads what a hit changes: the bar's fill, and the tints of
// the bar and the player's sprite.
class HealthTest : public PlayerTest {
protected:
    // The version is set before PlayerStatus_Initialize because the starting health, the panel and
    // the bar depend on it. The protagonist is fixed to ro_m so that the blink's tint is known;
    // tests of other protagonists overwrite now_charaID afterwards.
    void StartRun(bool arcade) {
        Kept(world()).game.isArcade = arcade;
        Play();
        ::Run(world()).player.now_charaID = "ro_m";
        player().PlayerStatus_Initialize();
    }
    float Fill() { return player().IMG_health_now->fillAmount; }
    tf::Color SpriteColor() { return player().SR->color; }
    tf::Color BarColor() { return player().IMG_health_now->color; }
    tf::GameObject& Enemy() { return *world().FindByPath("/Enemy"); }
};

// What a new run must show in each version: the points it starts with and where bg_leftUp is
// anchored. The arcade flag also tells whether obj_health is active.
struct VersionCase {
    const char* name;
    bool arcade;
    int health;
    tf::Vector2 panel;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class HealthVersionTest : public HealthTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(HealthVersionTest, ANewRunHasThreePointsAndABarInTheArcadeAndOnePointWithoutInThePersonalVersion) {
    const VersionCase& c = GetParam();
    // An odd fill set beforehand shows whether the start touches the bar: the arcade run brings
    // 0.2 to 1, the personal run leaves 0.2 standing.
    player().IMG_health_now->fillAmount = 0.2f;
    StartRun(c.arcade);
    EXPECT_EQ(player().health_now, c.health);
    EXPECT_EQ(player().obj_health->activeSelf(), c.arcade);
    EXPECT_EQ(player().bg_leftUp->anchoredPosition, c.panel);
    EXPECT_FLOAT_EQ(Fill(), c.arcade ? 1.0f : 0.2f) << "only the arcade version draws the bar";
}

INSTANTIATE_TEST_SUITE_P(Versions, HealthVersionTest,
                         ::testing::Values(VersionCase{"Arcade", true, 3, {0, -4}}, VersionCase{"Personal", false, 1, {-289, -4}}));

struct TintCase {
    const char* name;
    std::string chara;
    bool blueish;  // red and green fall (first protagonist); else green and blue fall
};
void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class BlinkTest : public HealthTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(BlinkTest, AHitBlinksTheProtagonistsTintAndTheBarAndKeepsThePlayerSafeFor151FixedSteps) {
    const TintCase& c = GetParam();
    StartRun(true);
    ::Run(world()).player.now_charaID = c.chara;
    TraceCapture trace;

    // The points fall at once, from 3 to 2, but the bar's fill waits for the end of the blink: the
    // 150 steps below still expect 1, and step 151 brings 0.66.
    player().PlayerHealth_Change(-1);
    EXPECT_EQ(player().health_now, 2);
    EXPECT_TRUE(::Run(world()).player.isHurting);
    EXPECT_EQ(CountEvents("hurt 2"), 1);
    EXPECT_EQ(CountEvents("se hurt"), 1);

    float lowest = 1;
    for (int step = 1; step <= 150; ++step) {
        Steps(1);
        ASSERT_TRUE(::Run(world()).player.isHurting) << "safe on step " << step;
        EXPECT_FLOAT_EQ(Fill(), 1) << "the bar shows the old health while blinking";
        const tf::Color s = SpriteColor(), b = BarColor();
        // x is one channel that falls for this protagonist. Comparing whole colors with it also
        // checks that the other falling channel equals it and the third stays at 1. The bar is
        // held to the same x, so sprite and bar must blink in step.
        const float x = c.blueish ? s.r : s.g;
        if (c.blueish) {
            EXPECT_EQ(s, (tf::Color{x, x, 1, 1})) << step;
        } else {
            EXPECT_EQ(s, (tf::Color{1, x, x, 1})) << step;
        }
        EXPECT_EQ(b, (tf::Color{1, x, x, 1})) << "the bar always falls in green and blue, step " << step;
        // The small allowance covers float rounding at the lowest point of the blink, 0.5.
        EXPECT_GE(x, 0.5f - 1e-5f);
        EXPECT_LE(x, 1.0f);
        lowest = std::min(lowest, x);
    }
    EXPECT_LT(lowest, 0.51f) << "the blink reaches half brightness";
    Steps(1);
    EXPECT_FALSE(::Run(world()).player.isHurting) << "after 151 fixed steps";
    EXPECT_FLOAT_EQ(Fill(), 0.66f);
    EXPECT_EQ(SpriteColor(), (tf::Color{1, 1, 1, 1}));
    EXPECT_EQ(BarColor(), (tf::Color{1, 1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Protagonists, BlinkTest,
                         ::testing::Values(TintCase{"RoM", "ro_m", true}, TintCase{"VaM", "va_m", false},
                                           TintCase{"VaGb", "va_gb", false}, TintCase{"RoB", "ro_b", true}));

TEST_F(HealthTest, SwitchingTheProtagonistMidBlinkSwitchesTheTint) {
    StartRun(true);
    player().PlayerHealth_Change(-1);
    // Fifteen steps stop well inside the 151, with the tint away from white. The tint follows
    // now_charaID while the blink runs, so one step after the change red is back at exactly 1 and
    // blue has fallen instead.
    Steps(15);
    EXPECT_EQ(SpriteColor().b, 1);
    EXPECT_LT(SpriteColor().r, 1);
    ::Run(world()).player.now_charaID = "va_m";
    Steps(1);
    EXPECT_EQ(SpriteColor().r, 1);
    EXPECT_LT(SpriteColor().b, 1);
}

TEST_F(HealthTest, InTheArcadeThreeHitsEndTheRunWithEndingOneAndTheBarFallsAfterEachBlink) {
    StartRun(true);
    TraceCapture trace;
    player().PlayerHealth_Change(-1);
    Steps(151);
    // The fills are the literals 0.66 and 0.33, not exact thirds; EXPECT_FLOAT_EQ would tell 0.66
    // from 2/3.
    EXPECT_FLOAT_EQ(Fill(), 0.66f);
    player().PlayerHealth_Change(-1);
    Steps(151);
    EXPECT_FLOAT_EQ(Fill(), 0.33f);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Count() == 0);

    player().PlayerHealth_Change(-1);
    EXPECT_EQ(player().health_now, 0);
    EXPECT_TRUE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 1);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Contains(1)) << "the ending is recorded";
    EXPECT_TRUE(EventsInOrder({"hurt 2", "hurt 1", "hurt 0", "state ending"}));
    Steps(151);
    EXPECT_FLOAT_EQ(Fill(), 0) << "the last blink still runs to its end";
    EXPECT_FALSE(::Run(world()).player.isHurting);
}

TEST_F(HealthTest, InThePersonalVersionTheFirstHitEndsTheRun) {
    StartRun(false);
    player().PlayerHealth_Change(-1);
    EXPECT_EQ(player().health_now, 0);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    EXPECT_EQ(::Run(world()).game.nowEndID, 1);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Contains(1));
    EXPECT_FALSE(player().obj_health->activeSelf());
}

TEST_F(HealthTest, HealthStaysBetweenZeroAndFull) {
    StartRun(true);
    // Going up, 3 + 2 stops at 3; going down, 3 - 7 stops at 0 instead of -4 and still ends the
    // run.
    player().PlayerHealth_Change(+2);
    EXPECT_EQ(player().health_now, 3);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    player().PlayerHealth_Change(-7);
    EXPECT_EQ(player().health_now, 0);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
}

TEST_F(HealthTest, ASecondChangeDuringABlinkStartsTheBlinkAfreshInsteadOfEndingItEarly) {
    StartRun(true);
    player().PlayerHealth_Change(-1);
    Steps(100);
    player().PlayerHealth_Change(+1);
    // Now 200 steps have passed since the hit, more than its 151, but only 100 since the second
    // change; the 51 below complete that one. The points went 3, 2, 3, so the bar ends full.
    Steps(100);
    EXPECT_TRUE(::Run(world()).player.isHurting) << "the first blink's end does not clear the second one's";
    Steps(51);
    EXPECT_FALSE(::Run(world()).player.isHurting);
    EXPECT_FLOAT_EQ(Fill(), 1);
}

// The enemy's side decides when a touch hurts; here the touches of both tagged bodies arrive.
TEST_F(HealthTest, TheFollowersTouchHurtsThePlayerAsThePlayersOwnDoesAndNotAgainDuringTheBlink) {
    StartRun(true);
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, Enemy(), partner().gameObject());
    EXPECT_EQ(player().health_now, 2) << "the follower is tagged \"Partner\"";
    EXPECT_TRUE(::Run(world()).player.isHurting);
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Stay, Enemy(), player().gameObject());
    EXPECT_EQ(player().health_now, 2) << "safe while blinking";
    Steps(151);
    // Stay rather than Enter, since a body that never left gets no second Enter. The enemy must
    // hurt on Stay too once isHurting is cleared, here taking 2 to 1.
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Stay, Enemy(), player().gameObject());
    EXPECT_EQ(player().health_now, 1) << "still touching when the blink ends: hurt again";
}

}  // namespace
}  // namespace game_test
