// The exit: the ending the team and the book give, and the exit walked into at the end of a run on
// the game's own floors, counting who is still on the ready list, once.
#include <string>
#include <vector>

#include "Assets/Scripts/Goal.h"
#include "Assets/Scripts/Player.h"
#include "FloorContentsTestSupport.h"

namespace game_test {
namespace {

// --- the ending the exit gives ---

struct EndCase {
    const char* name;
    std::vector<std::string> joined;  ///< after ro_m
    bool book;
    int ending;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingChoice : public ::testing::TestWithParam<EndCase> {
protected:
    tf::World world{tf::WorldConfig{}};
};

TEST_P(EndingChoice, TheTeamAndTheBookGiveTheEnding) {
    const EndCase& c = GetParam();
    for (const auto& id : c.joined) ::Run(world).player.list_charaIDinTeam.Add(id);
    if (c.book) ::Run(world).player.itemList.Add("book");
    EXPECT_EQ(Goal::GetEndID(world), c.ending);
}

const std::vector<std::string> kSevenOthers{"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "va_b", "ro_b"};
const std::vector<std::string> kAllButVa{"ro_s", "va_s", "ro_gb", "va_gb", "va_b", "ro_b"};

INSTANTIATE_TEST_SUITE_P(
    Teams, EndingChoice,
    ::testing::Values(EndCase{"theTwoOfNowAlone", {"va_m"}, false, 3},
                      EndCase{"theTwoOfNowAloneWithTheBook", {"va_m"}, true, 3},
                      EndCase{"vaAndOneMore", {"va_m", "ro_s"}, false, 4},
                      EndCase{"allButOneWithVaAndTheBook", {"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "va_b"}, true, 4},
                      EndCase{"withoutVa", {"ro_s"}, false, 2},
                      EndCase{"aloneWithTheBook", {}, true, 2},
                      EndCase{"everyoneButVa", kAllButVa, true, 2},
                      EndCase{"allEightWithTheBook", kSevenOthers, true, 5},
                      EndCase{"allEightWithoutTheBook", kSevenOthers, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the exit in a run ---

TEST_F(MapContentsTest, TheExitCountsWhoIsStillOnTheReadyListAndOnlyOnce) {
    StartRun();
    Ride("Floor2");
    Ride("Floor1");  // the way out is on the first floor
    TraceCapture trace;
    ::Run(world()).player.list_charaIDinTeam_ready.push_back("va_m");
    Touch("/Goal", "Partner");
    EXPECT_EQ(IndexOfEvent("team va_m"), -1);
    Touch("/Goal");
    EXPECT_TRUE(EventsInOrder({"team va_m", "ending 3", "state score"}));
    Touch("/Goal");  // the run has ended
    Frames(2);
    Touch("/Goal");
    EXPECT_EQ(CountEvents("ending 3"), 1);
}

}  // namespace
}  // namespace game_test
