// Building covers on the rooms fixture: only the player in play lifts a cover.
#include "Assets/Scripts/HideBuliding.h"
#include "RoomTestSupport.h"

namespace game_test {
namespace {

// --- building covers ---

struct CoverCase {
    const char* what;
    const char* body;
    GameState state;
    // Also gives the expected trace counts: one hide and one show, or none of either.
    bool lifts;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

class CoverTest : public RoomTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, OnlyThePlayerInPlayLiftsACover) {
    const CoverCase& c = GetParam();
    ::Run(world()).game.gameState = c.state;
    tf::GameObject& cover = Object("/Shop/Cover");
    ASSERT_TRUE(cover.activeSelf());
    // The cover is read between entering and leaving, because leaving puts it back on. For
    // player_in_play it goes off and then on; in the other cases it stays on, and leaving must not
    // log a show.
    Enter("/Shop", c.body);
    EXPECT_EQ(cover.activeSelf(), !c.lifts);
    Leave("/Shop", c.body);
    EXPECT_TRUE(cover.activeSelf()) << "back on when the player leaves, or never lifted";
    EXPECT_EQ(CountEvents("cover Shop hide"), c.lifts ? 1 : 0);
    EXPECT_EQ(CountEvents("cover Shop show"), c.lifts ? 1 : 0);
}

// Each refused case differs from the first in the body or the state alone, so a failure points at
// the condition that broke.
INSTANTIATE_TEST_SUITE_P(Bodies, CoverTest,
                         ::testing::Values(CoverCase{"player_in_play", "P", GameState::play, true},
                                           CoverCase{"follower_in_play", "A", GameState::play, false},
                                           CoverCase{"player_in_the_menu", "P", GameState::mainMenu, false},
                                           CoverCase{"player_at_an_ending", "P", GameState::ending, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game_test
