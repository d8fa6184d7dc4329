#pragma once
// A headless world with the physics system, one fixed step per frame, and helpers to build
// bodies, shapes and trigger areas. Trigger events go to one log: "<self> <Enter|Stay|Exit>
// <other>" with the fixed step they came in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Engine.h"
#include "Platform/Physics/Physics2DSettings.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/PlatformComponents.h"

namespace tf::test {

struct TriggerEvent {
    long step;
    std::string line;
};

inline std::vector<TriggerEvent>& TriggerLog() {
    static std::vector<TriggerEvent> log;
    return log;
}

/// Writes every trigger hook of its object to TriggerLog; `onEnter` lets a test act from one.
class TriggerRecorder : public Component {
public:
    static inline long step = 0;  ///< the fixed step being run, counted by the fixture
    void OnTriggerEnter(const Trigger& t) override {
        Note("Enter", t);
        if (onEnter) onEnter(t);
    }
    void OnTriggerStay(const Trigger& t) override { Note("Stay", t); }
    void OnTriggerExit(const Trigger& t) override { Note("Exit", t); }
    std::function<void(const Trigger&)> onEnter;

private:
    void Note(const char* phase, const Trigger& t) {
        TriggerLog().push_back({step, gameObject().name() + " " + phase + " " + t.other->name() + " " + std::string(t.tag)});
    }
};

/// Counts FixedUpdate calls so the log can stamp events with their step.
class StepCounter : public Component {
public:
    void FixedUpdate() override { ++TriggerRecorder::step; }
};

struct PhysicsFixture : ::testing::Test {
    PhysicsSystem2D physics;  // made before the world: it outlives the world's objects
    World world{Config()};
    Scene& scene;

    PhysicsFixture() : scene(world.CreateScene("Main")) {
        TriggerLog().clear();
        TriggerRecorder::step = 0;
        RegisterPlatformComponents(world.registry());
        physics.Install(world);
        scene.CreateRoot("Clock").AddComponent<StepCounter>();
        world.RunFrame(0.0);  // the clock starts
    }

    static WorldConfig Config() {
        WorldConfig c;
        c.fixedDeltaTime = 0.02f;
        return c;
    }

    /// Runs `n` frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(0.02);
    }

    /// An object at `at`, built inactive by `setup` and then activated, so fields are set
    /// before the components join the physics system.
    GameObject& Make(const std::string& name, Vector2 at, const std::function<void(GameObject&)>& setup,
                     GameObject* parent = nullptr, Scene* in = nullptr) {
        GameObject& o = parent ? parent->CreateChild(name) : (in ? *in : scene).CreateRoot(name);
        o.SetActive(false);
        o.SetPosition({at.x, at.y, 0});
        setup(o);
        o.SetActive(true);
        return o;
    }

    /// A moving body with a solid circle (radius 0.25) and a trigger recorder.
    GameObject& Walker(const std::string& name, Vector2 at, std::string tag = "Untagged", std::string layer = "Default",
                       RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        return Make(name, at, [&](GameObject& o) {
            o.SetTag(tag);
            o.AddComponent<Rigidbody2D>().bodyType = type;
            auto& c = o.AddComponent<CircleCollider2D>();
            c.radius = 0.25f;
            c.layer = layer;
            o.AddComponent<TriggerRecorder>();
        });
    }

    /// A body-less trigger area (static), a box of `size`.
    GameObject& Area(const std::string& name, Vector2 at, Vector2 size, std::string layer = "Default", Scene* in = nullptr) {
        return Make(name, at, [&](GameObject& o) {
            auto& b = o.AddComponent<BoxCollider2D>();
            b.size = size;
            b.isTrigger = true;
            b.layer = layer;
            o.AddComponent<TriggerRecorder>();
        }, nullptr, in);
    }

    /// A solid static box.
    GameObject& Wall(const std::string& name, Vector2 at, Vector2 size) {
        return Make(name, at, [&](GameObject& o) { o.AddComponent<BoxCollider2D>().size = size; });
    }

    static Vector2 At(const GameObject& o) { return o.position().xy(); }
    static void Push(GameObject& o, Vector2 v) { o.GetComponent<Rigidbody2D>()->velocity = v; }

    /// The log lines (without steps), optionally only those of step `step`.
    static std::vector<std::string> Lines(long step = -1) {
        std::vector<std::string> out;
        for (const auto& e : TriggerLog())
            if (step < 0 || e.step == step) out.push_back(e.line);
        return out;
    }
    static int Count(const std::string& line) {
        int n = 0;
        for (const auto& e : TriggerLog()) n += e.line == line;
        return n;
    }
};

}  // namespace tf::test
