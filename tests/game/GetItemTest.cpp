// The book lying on the second floor: only the player's own body picks it up, in any state, with
// its event, talk and sound, and the pick-up is gone.
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/Player.h"
#include "FloorContentsTestSupport.h"

namespace game_test {
namespace {

struct ItemListener {
    int count = 0;
    void OnItem() { ++count; }
};

TEST_F(MapContentsTest, TheBookIsPickedUpAlsoOutsidePlay) {
    world().LoadScene("Floor2");  // beside the menu: the state is mainMenu
    ASSERT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    ItemListener listener;
    Events(world()).Event_ItemGet.Subscribe(GameEvent<>::Bind<&ItemListener::OnItem>(&listener));
    TraceCapture trace;

    Touch("/MapCheck/Items/book", "Partner");
    EXPECT_TRUE(Shown("/MapCheck/Items/book")) << "only the player's own body picks it up";
    EXPECT_EQ(::Run(world()).player.itemList.Count(), 0);

    Touch("/MapCheck/Items/book");
    EXPECT_TRUE(Player::IncludeThisItem(world(), ItemID::book));
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(::Run(world()).talk.hash_haveTalkedID.contains("book"));
    EXPECT_TRUE(EventsInOrder({"item book", "talk book", "se hint"}));
    EXPECT_FALSE(Shown("/MapCheck/Items/book"));
    Events(world()).Event_ItemGet.Clear();
}

}  // namespace
}  // namespace game_test
