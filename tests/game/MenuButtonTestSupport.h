#pragma once
// The game's own scenes started up to the main page, with its buttons in reach.
#include <string>

#include "Assets/Scripts/Button.h"
#include "GameTestSupport.h"

namespace game_test {

class ButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeWorld(RealScenesConfig(data.path()));
        StartUp();
    }
    /// The button on the main page's object `name`.
    Button& MenuButton(const std::string& name) {
        tf::GameObject* o = world().FindByPath("/UIManager/mainMenu/" + name);
        EXPECT_NE(o, nullptr) << name;
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        EXPECT_NE(b, nullptr) << name << " has no button";
        return *b;
    }
    static std::string SpriteOf(const Button& b) { return b.GetComponent<tf::Image>()->sprite; }
};

}  // namespace game_test
