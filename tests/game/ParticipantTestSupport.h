#pragma once
// A fixture of participants with their priorities on an empty scene, and a component that can act
// from inside a frame while a broadcast walks them.
#include <functional>
#include <string>

#include "GameTestSupport.h"

namespace game_test {

/// Owns the broadcasts the tests start and can act from inside a frame callback.
class BroadcastRunner : public tf::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class ParticipantListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        scene = &world().CreateScene("Main");
        runner = &scene->CreateRoot("BroadcastRunner").AddComponent<BroadcastRunner>();
    }

    /// A participant on an object of its own, active at once (so it registers now).
    TestParticipant& Add(int priority, const std::string& label) {
        return scene->CreateRoot(label).AddComponent<TestParticipant>(priority, label);
    }
    /// A participant whose object is inactive: it registers when the object is switched on.
    TestParticipant& AddInactive(int priority, const std::string& label) {
        tf::GameObject& o = scene->CreateRoot(label);
        o.SetActive(false);
        return o.AddComponent<TestParticipant>(priority, label);
    }
    static tf::GameObject& ObjectOf(TestParticipant& p) { return p.gameObject(); }

    tf::Scene* scene = nullptr;
    BroadcastRunner* runner = nullptr;
};

}  // namespace game_test
