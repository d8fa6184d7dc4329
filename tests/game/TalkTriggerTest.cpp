// Talk areas: which variant an area chooses from the team, the silence of an area once its
// item is held or when it has no talk, and that only the player's own body sets one off.
// "RescuePersistent" gives the real player, follower and talk box; "TalkAreaFloor" the areas.
#include <string>
#include <vector>

#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TalkTrigger.h"
#include "GameTestSupport.h"
#include "support/EngineAccess.h"

namespace game_test {
namespace {

// --- the variant choice, on a lone trigger ---

struct ChoiceCase {
    const char* name;
    std::string base;
    std::vector<CharaID> listed;
    std::vector<std::string> team;  ///< joined after ro_m, in this order
    std::vector<std::string> items;
    std::string itemReturn;
    // The value of `times` before the choice. It is the number put after the base id when no
    // listed member is in the team, so 7 with "pair" gives "pair7".
    int timesBefore;
    std::string talk;  ///< what the area plays; empty: nothing
    int timesAfter;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class VariantChoice : public ::testing::TestWithParam<ChoiceCase> {
protected:
    // A bare world with no scene loaded. The test framework builds a new fixture for each case, so
    // no team, item or `times` value carries over to the next one.
    tf::World world{tf::WorldConfig{}};
};

TEST_P(VariantChoice, TheLastListedMemberOfTheTeamChoosesTheVariant) {
    const ChoiceCase& c = GetParam();
    // ro_m is not added here, although the case with no joined members expects index 0 from a list
    // that begins with ro_m. The cases therefore rely on a fresh run already holding ro_m.
    for (const auto& id : c.team) ::Run(world).player.list_charaIDinTeam.Add(id);
    for (const auto& item : c.items) ::Run(world).player.itemList.Add(item);
    TalkTrigger& area = world.CreateScene("Floor1").CreateRoot("Area").AddComponent<TalkTrigger>();
    area.list_talkDataID = c.base;
    area.list_talkCharaID = c.listed;
    area.itemID_return = c.itemReturn;
    area.times = c.timesBefore;
    // ChooseTalk both returns the id and writes the chosen index back into `times`, so the index
    // can only be checked after this call.
    EXPECT_EQ(area.ChooseTalk(), c.talk);
    EXPECT_EQ(area.times, c.timesAfter);
}

using enum CharaID;
// The number is the position in the area's list, not in the team. With {ro_m, va_m, va_gb} listed
// and ro_m and va_gb in the team, positions 0 and 2 match and the last one wins, giving
// "area_secret2". In the two silent cases va_m at position 1 would match, yet `times` stays 0:
// silence also leaves the stored choice alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantChoice,
    ::testing::Values(
        ChoiceCase{"bothListedInTheTeam", "pair", {va_m, va_s}, {"va_m", "va_s"}, {}, "", 0, "pair1", 1},
        ChoiceCase{"listOrderNotJoiningOrder", "pair", {va_m, va_s}, {"va_s", "va_m"}, {}, "", 0, "pair1", 1},
        ChoiceCase{"onlyTheFirstListed", "pair", {va_m, va_s}, {"va_m"}, {}, "", 1, "pair0", 0},
        ChoiceCase{"noneListedKeepsTheLastChoice", "pair", {va_m, va_s}, {"ro_s"}, {}, "", 1, "pair1", 1},
        ChoiceCase{"noneListedFromTheScenesValue", "pair", {va_m, va_s}, {}, {}, "", 7, "pair7", 7},
        ChoiceCase{"ro_mFirstGivesZeroAlone", "area_secret", {ro_m, va_m, va_gb}, {}, {}, "book", 2, "area_secret0", 0},
        ChoiceCase{"aLaterListedSkipsTheOneBetween", "area_secret", {ro_m, va_m, va_gb}, {"va_gb"}, {}, "book", 0, "area_secret2", 2},
        ChoiceCase{"silentOnceTheItemIsHeld", "area_secret", {ro_m, va_m, va_gb}, {"va_m"}, {"book"}, "book", 0, "", 0},
        ChoiceCase{"anotherItemDoesNotSilence", "area_exit", {ro_m, va_m}, {"va_m"}, {"book"}, "", 0, "area_exit1", 1},
        ChoiceCase{"noBaseIdNothingAtAll", "", {ro_m, va_m}, {"va_m"}, {}, "", 0, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- areas in a floor, with the real talk box ---

class TalkAreaTest : public GameTest {
protected:
    // The scene with the player and the talk box is loaded before the floor. The talk box is
    // asserted here because the tests below use its pointer without a check of their own.
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        world().LoadScene("RescuePersistent");
        world().LoadScene("TalkAreaFloor");
        ASSERT_NE(world().Single<TalkBox>(), nullptr);
    }
    // Delivers the enter message directly, without moving bodies, so the same pair can enter
    // repeatedly with no exit between. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    void Enter(const std::string& area, const std::string& who) {
        tf::GameObject* self = world().FindByPath("/" + area);
        tf::GameObject* other = world().FindByPath("/" + who);
        ASSERT_NE(self, nullptr) << area;
        ASSERT_NE(other, nullptr) << who;
        tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, *self, *other);
    }
    bool Talked(const std::string& id) const { return ::Run(world()).talk.hash_haveTalkedID.contains(id); }
};

TEST_F(TalkAreaTest, OnlyThePlayersOwnBodyStartsTheAreasTalk) {
    TraceCapture trace;
    Enter("Lift", "Partner");
    Enter("Lift", "Guard");
    EXPECT_TRUE(::Run(world()).talk.hash_haveTalkedID.empty());
    EXPECT_FALSE(::Run(world()).talk.isTalking || world().Single<TalkBox>()->IsSequenceRunning("PlayerAllTalks"));

    Enter("Lift", "Player");
    // No frame has run since the entry, so the talk's start and its first line are all there is.
    // The capture began before the partner and the guard entered, so the exact list also shows
    // that they left no event.
    EXPECT_EQ(TraceEvents(), (std::vector<std::string>{"talk area_lift0", "line area_lift0 0"}));
    EXPECT_TRUE(world().Single<TalkBox>()->IsSequenceRunning("PlayerAllTalks"));
}

TEST_F(TalkAreaTest, EachVariantPlaysOnceAndANewMemberBringsTheNext) {
    TraceCapture trace;
    Enter("Lift", "Player");
    Enter("Lift", "Player");
    EXPECT_EQ(CountEvents("talk area_lift0"), 1);
    ::Run(world()).player.list_charaIDinTeam.Add("va_m");
    // With va_m in the team the choice moves from area_lift0 to area_lift1, which has not been
    // told. No frame separates the entries, so the new talk starts without waiting for the first
    // to finish.
    Enter("Lift", "Player");
    EXPECT_EQ(TraceEvents(), (std::vector<std::string>{"talk area_lift0", "line area_lift0 0", "talk area_lift1", "line area_lift1 0"}));
}

TEST_F(TalkAreaTest, AnAreaIsSilentOnceItsItemIsHeldOrWithoutATalk) {
    ::Run(world()).player.itemList.Add("book");
    Enter("Secret", "Player");
    Enter("Silent", "Player");
    EXPECT_TRUE(::Run(world()).talk.hash_haveTalkedID.empty());
    // The same area speaks while the item is not held.
    ::Run(world()).player.itemList.Clear();
    // The counterpart to the silence above: it shows that the held item kept this area quiet, and
    // not a missing talk or a wrong path.
    Enter("Secret", "Player");
    EXPECT_TRUE(Talked("area_secret0"));
}

}  // namespace
}  // namespace game_test
