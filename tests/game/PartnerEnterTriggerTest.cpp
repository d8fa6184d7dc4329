// The rescuable characters: which talk a contact plays, who becomes ready, the walk to the
// player with its limits, and the reset of a new run. "RescuePersistent" gives the real
// player, follower, talk box and countdown; "RescueFloor" the characters; the physics system
// moves the bodies. The tests send the contacts themselves, as the physics step would.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "GameTestSupport.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "support/EngineAccess.h"

namespace game_test {
namespace {

// Counts the world's fixed steps (one physics step each).
struct RescueStepCounter : tf::FrameSystem {
    long count = 0;
    void PhysicsStep(tf::World&, float) override { ++count; }
};

// Counts the join events and remembers whom they named.
struct JoinListener {
    std::vector<CharaID> joined;
    void OnJoin(CharaID id) { joined.push_back(id); }
};

class RescueTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The game's art and sound, and one-line talks of its own for the characters of the
        // floor: the talk folder is the test's, never linked, so nothing is written into the
        // game's resources.
        for (const auto& e : std::filesystem::directory_iterator(TWOFLOORS_REAL_RESOURCES_DIR))
            if (e.path().filename() != "Datas")
                std::filesystem::create_directory_symlink(e.path(), resources.path() / e.path().filename());
        for (const char* id : {"va_m_main", "va_m_other", "ro_s_main", "ro_s_other", "ro_b_main", "ro_b_other"})
            resources.Write(std::string("Datas/TalkDatas/") + id + ".json", R"([{"talker": "ro_m", "content": "嗨"}])");

        tf::WorldConfig config = FixtureConfig(data.path());
        config.resourcesDir = resources.path().string();
        MakeWorld(config);
        physics.Install(world());
        world().AddSystem(steps);
        world().LoadScene("RescuePersistent");
        world().LoadScene("RescueFloor");
        ::Events(world()).Event_CharaEnterTeam.Subscribe(GameEvent<CharaID>::Bind<&JoinListener::OnJoin>(&joins));

        ASSERT_NE(world().Single<Player>(), nullptr);
        ASSERT_NE(world().Single<TalkBox>(), nullptr);
        player = &world().Single<Player>()->gameObject();
        player->SetPosition({0, 0, 0});
        ::Run(world()).player.now_charaID = "ro_m";
        world().Single<TalkBox>()->time_SentenceWait = 0.1f;
    }

    tf::GameObject& Chara(const std::string& name) {
        tf::GameObject* o = world().FindByPath("/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    PartnerEnterTrigger& Trigger(const std::string& name) { return *Chara(name).GetComponent<PartnerEnterTrigger>(); }

    /// The body tagged `tag` walks into the character's trigger area.
    void Touch(const std::string& name, const std::string& tag = "Player") {
        tf::GameObject* other = tag == "Player"    ? player
                                : tag == "Partner" ? world().FindByPath("/Partner")
                                                   : world().FindByPath("/Stranger");
        ASSERT_NE(other, nullptr) << tag;
        ASSERT_EQ(other->tag(), tag);
        tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, Chara(name), *other);
    }

    bool Talked(const std::string& id) const { return ::Run(world()).talk.hash_haveTalkedID.contains(id); }
    bool Ready(const std::string& id) const {
        const auto& r = ::Run(world()).player.list_charaIDinTeam_ready;
        return std::find(r.begin(), r.end(), id) != r.end();
    }

    /// Runs frames just long enough for exactly one more fixed step.
    void OneFixedStep() {
        const long before = steps.count;
        while (steps.count == before) world().RunFrame(0.005);
        ASSERT_EQ(steps.count, before + 1);
    }
    /// Fixed steps until the character's object has gone; -1 if it is still there after `max`.
    int StepsUntilGone(const std::string& name, int max = 400) {
        for (int n = 1; n <= max; ++n) {
            OneFixedStep();
            if (!Chara(name).activeSelf()) return n;
        }
        return -1;
    }
    bool RunUntilGone(const std::string& name) {
        return RunUntil([&] { return !Chara(name).activeSelf(); }, 900);
    }
    bool RunUntilTalkEnds() {
        return RunUntil([&] { return !::Run(world()).talk.isTalking && !world().Single<TalkBox>()->IsSequenceRunning("PlayerAllTalks"); }, 900);
    }

    TempFolder resources;
    tf::PhysicsSystem2D physics;  // made before the world, as the engine wants
    RescueStepCounter steps;
    JoinListener joins;
    tf::GameObject* player = nullptr;
};

// --- contacts and talks ---

TEST_F(RescueTest, OnlyThePlayersOwnBodyStartsATalk) {
    for (const char* tag : {"Partner", "Untagged"}) {
        Touch("va_m", tag);
        EXPECT_TRUE(::Run(world()).talk.hash_haveTalkedID.empty()) << tag;
        EXPECT_FALSE(Ready("va_m")) << tag;
    }
    Touch("va_m");
    EXPECT_TRUE(Trigger("va_m").playThisTalk);
    EXPECT_TRUE(Talked("va_m_main"));
    EXPECT_TRUE(Ready("va_m"));
}

TEST_F(RescueTest, MainTalkPlaysOnceAndLaterContactsDoNothing) {
    Touch("va_m");
    ASSERT_TRUE(Trigger("va_m").playThisTalk);
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam_ready, std::vector<std::string>{"va_m"});

    // Although it never joined, meeting it again neither plays its other talk nor anything else.
    world().Single<TalkBox>()->StopAllTalk();  // forgets the pending rescue: the character stays
    ::Run(world()).player.list_charaIDinTeam_ready.clear();
    Touch("va_m");
    EXPECT_FALSE(Trigger("va_m").playThisTalk_other);
    EXPECT_FALSE(Talked("va_m_other"));
    EXPECT_FALSE(Ready("va_m"));
}

TEST_F(RescueTest, TeamNotCompletePlaysTheOtherTalkThenTheMainOneOnceItIs) {
    PartnerEnterTrigger& ro_s = Trigger("ro_s");
    Touch("ro_s");
    EXPECT_FALSE(ro_s.playThisTalk);
    EXPECT_TRUE(ro_s.playThisTalk_other);
    EXPECT_TRUE(Talked("ro_s_other"));
    EXPECT_FALSE(Talked("ro_s_main"));
    EXPECT_TRUE(Ready("ro_s"));

    // Still without va_s: the other talk has played, so nothing happens.
    ::Run(world()).talk.hash_haveTalkedID.erase("ro_s_other");
    Touch("ro_s");
    EXPECT_FALSE(Talked("ro_s_other"));

    ::Run(world()).player.list_charaIDinTeam.Add("va_s");
    Touch("ro_s");
    EXPECT_TRUE(ro_s.playThisTalk);
    EXPECT_TRUE(Talked("ro_s_main"));
    // The main talk cut off the other one, which handed the character over: it walks already.
    EXPECT_TRUE(ro_s.isMoving);

    // Handed over once more when the main talk ends, it still walks and joins only once.
    ASSERT_TRUE(RunUntilGone("ro_s"));
    ASSERT_TRUE(RunUntilTalkEnds());
    Frames(5);
    EXPECT_EQ(joins.joined, std::vector<CharaID>{CharaID::ro_s});
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_s"));
}

TEST_F(RescueTest, RefusedTalkStillMakesTheCharacterReadyWithoutAWalk) {
    ::Run(world()).talk.hash_haveTalkedID.insert("va_m_main");  // started earlier in this run
    PartnerEnterTrigger& va_m = Trigger("va_m");
    Touch("va_m");
    EXPECT_FALSE(va_m.playThisTalk);
    EXPECT_TRUE(Ready("va_m"));

    ASSERT_TRUE(RunUntilTalkEnds());
    Frames(30);
    EXPECT_FALSE(va_m.isMoving);
    EXPECT_FALSE(va_m.IsSequenceRunning("MoveToPlayer"));

    // The next flush of the ready list takes it into the team; its figure stays where it was.
    world().Single<Player>()->ReadyTeamEnter(CharaID::ro_m);
    EXPECT_TRUE(Player::IncludeThis(world(), "va_m"));
    EXPECT_TRUE(Chara("va_m").activeSelf());
    EXPECT_EQ(Chara("va_m").position(), va_m.pos_start);
    Touch("va_m");
    EXPECT_FALSE(Ready("va_m"));
    EXPECT_TRUE(joins.joined.empty());
}

TEST_F(RescueTest, RoBWaitsForVaB) {
    PartnerEnterTrigger& ro_b = Trigger("ro_b");
    Touch("ro_b");
    EXPECT_TRUE(ro_b.playThisTalk_other);
    EXPECT_FALSE(Ready("ro_b"));
    // Its talk ends and hands it over, but it stays where it is and can be met again.
    ASSERT_TRUE(RunUntilTalkEnds());
    Frames(10);
    EXPECT_FALSE(ro_b.isMoving);
    EXPECT_TRUE(Chara("ro_b").activeSelf());
    EXPECT_EQ(Chara("ro_b").position(), ro_b.pos_start);

    ::Run(world()).player.list_charaIDinTeam.Add("va_b");
    Touch("ro_b");
    EXPECT_TRUE(ro_b.playThisTalk);
    EXPECT_TRUE(Ready("ro_b"));
    ASSERT_TRUE(RunUntilGone("ro_b"));
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_b"));
    EXPECT_EQ(joins.joined, std::vector<CharaID>{CharaID::ro_b});
}

TEST_F(RescueTest, WalkingCharacterIgnoresContacts) {
    PartnerEnterTrigger& va_m = Trigger("va_m");
    va_m.EnterTeam();
    ASSERT_TRUE(va_m.isMoving);
    Touch("va_m");
    EXPECT_TRUE(::Run(world()).talk.hash_haveTalkedID.empty());
    EXPECT_FALSE(Ready("va_m"));
}

TEST_F(RescueTest, MeetingASecondCharacterSendsTheFirstOnItsWay) {
    Touch("va_m");
    ::Run(world()).player.list_charaIDinTeam.Add("va_s");
    Touch("ro_s");
    EXPECT_TRUE(Trigger("va_m").isMoving);
    EXPECT_FALSE(Trigger("ro_s").isMoving);
    EXPECT_TRUE(Talked("ro_s_main"));
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam_ready, (std::vector<std::string>{"va_m", "ro_s"}));
}

// --- the walk ---

TEST_F(RescueTest, FromContactToTeam) {
    PartnerEnterTrigger& va_m = Trigger("va_m");
    const tf::Rigidbody2D* rb = Chara("va_m").GetComponent<tf::Rigidbody2D>();
    Touch("va_m");
    ASSERT_TRUE(RunUntil([&] { return va_m.isMoving; }, 900)) << "the talk never handed the character over";
    EXPECT_EQ(rb->bodyType, tf::RigidbodyType2D::Dynamic);
    OneFixedStep();
    // 400 / 2 x 3 = 600, times the step length: 12 units a second towards the player.
    EXPECT_NEAR(rb->velocity.x, -12.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-4f);

    ASSERT_TRUE(RunUntilGone("va_m"));
    EXPECT_LE((Chara("va_m").position() - player->position()).SqrMagnitude(), 1.0f + 0.25f);
    EXPECT_EQ(joins.joined, std::vector<CharaID>{CharaID::va_m});
    EXPECT_TRUE(Player::IncludeThis(world(), "va_m"));
    EXPECT_TRUE(::Run(world()).player.list_charaIDinTeam_ready.empty());
    // The couple partner of the protagonist now follows.
    ASSERT_NE(world().Single<Player>()->partner, nullptr);
    EXPECT_TRUE(world().Single<Player>()->partner->isEnable);
}

struct WalkLimitCase {
    const char* what;
    tf::Vector3 playerAt;
    tf::Vector2 playerVelocity;  ///< units per second
    bool spriteShown;
    int stepsToJoin;
    bool moves;
};

void PrintTo(const WalkLimitCase& c, std::ostream* os) { *os << c.what; }

class RescueWalkLimitTest : public RescueTest, public ::testing::WithParamInterface<WalkLimitCase> {};

TEST_P(RescueWalkLimitTest, JoinsAfter) {
    const WalkLimitCase& c = GetParam();
    player->SetPosition(c.playerAt);
    player->GetComponent<tf::Rigidbody2D>()->velocity = c.playerVelocity;
    Chara("va_m").GetComponent<tf::SpriteRenderer>()->SetEnabled(c.spriteShown);

    Trigger("va_m").EnterTeam();
    EXPECT_EQ(StepsUntilGone("va_m"), c.stepsToJoin);
    EXPECT_EQ(Chara("va_m").position() != Trigger("va_m").pos_start, c.moves);
    EXPECT_EQ(joins.joined, std::vector<CharaID>{CharaID::va_m});
}

INSTANTIATE_TEST_SUITE_P(
    Rescue, RescueWalkLimitTest,
    ::testing::Values(
        // Just over 20 units away the walk never starts.
        WalkLimitCase{"far", {-15.1f, 0, 0}, {}, true, 1, false},
        WalkLimitCase{"notDrawn", {0, 0, 0}, {}, false, 1, false},
        // A player running away as fast as the character walks: 201 walking steps, then one more.
        WalkLimitCase{"chased", {0, 0, 0}, {-12, 0}, true, 202, true}),
    [](const auto& info) { return std::string(info.param.what); });

// --- a new run ---

TEST_F(RescueTest, RestartStopsTheWalkAndPutsTheCharacterBack) {
    PartnerEnterTrigger& va_m = Trigger("va_m");
    tf::Rigidbody2D* rb = Chara("va_m").GetComponent<tf::Rigidbody2D>();
    Touch("va_m");
    world().Single<TalkBox>()->StopAllTalk();
    va_m.EnterTeam();
    for (int i = 0; i < 10; ++i) OneFixedStep();
    ASSERT_NE(Chara("va_m").position(), va_m.pos_start);

    va_m.Restart();
    EXPECT_FALSE(va_m.playThisTalk);
    EXPECT_FALSE(va_m.playThisTalk_other);
    EXPECT_FALSE(va_m.isMoving);
    EXPECT_EQ(rb->bodyType, tf::RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->velocity, (tf::Vector2{0, 0}));
    EXPECT_EQ(Chara("va_m").position(), va_m.pos_start);
    Frames(300);
    EXPECT_TRUE(Chara("va_m").activeSelf());
    EXPECT_EQ(Chara("va_m").position(), va_m.pos_start);
    EXPECT_TRUE(joins.joined.empty());
}

TEST_F(RescueTest, RestartAfterJoiningMakesTheCharacterMeetableAgain) {
    PartnerEnterTrigger& va_m = Trigger("va_m");
    va_m.EnterTeam();
    ASSERT_TRUE(RunUntilGone("va_m"));

    // A new run: the floor's character list activates it again, then resets it.
    world().Single<TalkBox>()->StopAllTalk();
    ::Run(world()).player.list_charaIDinTeam = TrackedList<std::string>{"ro_m"};
    Chara("va_m").SetActive(true);
    va_m.Restart();
    EXPECT_EQ(Chara("va_m").position(), va_m.pos_start);
    EXPECT_EQ(Chara("va_m").GetComponent<tf::Rigidbody2D>()->bodyType, tf::RigidbodyType2D::Kinematic);
    Touch("va_m");
    EXPECT_TRUE(va_m.playThisTalk);
    EXPECT_TRUE(Ready("va_m"));
}

}  // namespace
}  // namespace game_test
