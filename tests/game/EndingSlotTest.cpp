// One slot of the gallery, on a small fixture of slots: its ending is its place among its
// siblings; unlocked it reads "End" and that ending's title over its picture in colour, locked
// the locked title over a black silhouette with its lock shown; a slot beyond the ending texts
// shows no other ending's title, and a slot missing some parts still keeps the others right.
#include <string>
#include <vector>

#include "Assets/Scripts/EndingShow.h"
#include "Assets/Scripts/EndingSlot.h"
#include "Assets/Scripts/Settings.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

class EndingSlotTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        Kept(world()).endings.list_endingTexts = {{"「零」", {}}, {"「一」", {}}, {"「二」", {}}};
        row = &world().CreateScene("Gallery").CreateRoot("Slots");
        for (int i = 0; i < 4; ++i) {
            tf::GameObject& s = row->CreateChild("slot" + std::to_string(i));
            s.CreateChild("CG").AddComponent<tf::Image>();
            s.CreateChild("frame").CreateChild("title").AddComponent<tf::Text>();  // below the slot, not directly
            s.CreateChild("lock");
            slots.push_back(&s.AddComponent<EndingSlot>());
        }
    }

    tf::GameObject* row = nullptr;
    std::vector<EndingSlot*> slots;
};

TEST_F(EndingSlotTest, EachSlotShowsTheEndingOfItsPlaceUnlockedOrLocked) {
    struct Case {
        int slot;
        bool enable;
        std::string title;
        tf::Color picture;
        bool lock;
    } cases[] = {
        {0, true, "End「零」", {1, 1, 1, 1}, false},
        {2, true, "End「二」", {1, 1, 1, 1}, false},
        {1, false, Settings::disable_title, {0, 0, 0, 1}, true},
        {3, true, "End", {1, 1, 1, 1}, false},  // beyond the texts: no other ending's title
        {3, false, Settings::disable_title, {0, 0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        EndingSlot& s = *slots[static_cast<size_t>(c.slot)];
        EXPECT_EQ(s.index, c.slot);
        s.UpdateUI(!c.enable);
        s.UpdateUI(c.enable);  // shown the other way first: every part must follow
        EXPECT_EQ(s.isEnable, c.enable) << "slot " << c.slot;
        ASSERT_NE(s.txt_title, nullptr);
        EXPECT_EQ(s.txt_title->text, c.title) << "slot " << c.slot;
        ASSERT_NE(s.CG, nullptr);
        EXPECT_EQ(s.CG->color, c.picture) << "slot " << c.slot;
        EXPECT_EQ(s.gameObject().FindChild("lock")->activeSelf(), c.lock) << "slot " << c.slot;
    }
}

TEST_F(EndingSlotTest, ASlotWithoutPictureOrLockStillShowsItsTitle) {
    tf::GameObject& bare = row->CreateChild("bare");
    bare.CreateChild("title").AddComponent<tf::Text>();
    EndingSlot& s = bare.AddComponent<EndingSlot>();
    EXPECT_EQ(s.index, 4);
    EXPECT_EQ(s.CG, nullptr);
    s.UpdateUI(true);
    EXPECT_EQ(s.txt_title->text, "End");
    s.UpdateUI(false);
    EXPECT_EQ(s.txt_title->text, Settings::disable_title);
}

TEST_F(EndingSlotTest, OnlyAnUnlockedSlotAnswersATap) {
    world().LoadScene("Sound");  // the confirm sound's player
    TraceCapture trace;
    slots[1]->UpdateUI(false);
    slots[1]->OnPointerClick({});
    EXPECT_EQ(CountEvents("se yes"), 0) << "locked";
    slots[1]->UpdateUI(true);
    slots[1]->OnPointerClick({});
    EXPECT_EQ(CountEvents("se yes"), 1) << "unlocked";
}

}  // namespace
}  // namespace game_test
