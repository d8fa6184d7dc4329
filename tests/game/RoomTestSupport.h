#pragma once
// The rooms fixture ("RoomFloor"): rooms with their entrances, doors and covers, and three
// bodies; the tests send the contacts themselves, as the physics step would.
#include <string>

#include "Assets/Scripts/RoomEntrance.h"
#include "GameTestSupport.h"
#include "support/EngineAccess.h"

namespace game_test {


constexpr int kCloseFrames = 30;  // half a second at 60 frames per second

class RoomTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        world().LoadScene("RoomFloor");
    }

    tf::GameObject& Object(const std::string& path) {
        tf::GameObject* o = world().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    RoomEntrance& Room(const std::string& room) { return *Object("/" + room + "/Entrance").GetComponent<RoomEntrance>(); }
    void Enter(const std::string& self, const std::string& body) { tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, Object(self), Object("/" + body)); }
    void Leave(const std::string& self, const std::string& body) { tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Exit, Object(self), Object("/" + body)); }
    void EnterRoom(const std::string& body) { Enter("/Hall/Entrance", body); }
    void LeaveRoom(const std::string& body) { Leave("/Hall/Entrance", body); }

    /// The hall is drawn open: roof off, inner wall and floor on.
    bool HallShown() {
        return !Object("/Hall/Roof").activeSelf() && Object("/Hall/inside_wall").activeSelf() && Object("/Hall/Floor").activeSelf();
    }
    /// The hall is drawn closed.
    bool HallHidden() {
        return Object("/Hall/Roof").activeSelf() && !Object("/Hall/inside_wall").activeSelf() && !Object("/Hall/Floor").activeSelf();
    }
    bool Drawn(const std::string& path) { return Object(path).GetComponent<tf::SpriteRenderer>()->enabled(); }
    /// Frames run until `event` is traced once more, or -1 within `maxFrames`.
    int FramesUntil(const std::string& event, int maxFrames = 200) {
        const long before = CountEvents(event);
        for (int i = 1; i <= maxFrames; ++i) {
            Frames(1);
            if (CountEvents(event) > before) return i;
        }
        return -1;
    }

    TraceCapture trace;
};

}  // namespace game_test
