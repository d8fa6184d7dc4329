#pragma once
// Test helpers shared by the engine tests: a component that writes every hook it receives to
// one log ("<object>.<hook>"), a guard that counts its destructions, and a headless world.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Engine.h"
#include "support/FrameLength.h"

namespace tf::test {

/// Everything the recorders saw, in order; cleared by each test's world.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}
inline void Note(std::string line) { HookLog().push_back(std::move(line)); }

/// The entries of the log that start with `prefix`, in order.
inline std::vector<std::string> LogWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : HookLog())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

/// Records every hook as "<object name>.<hook>". `onUpdate` and friends let a test act
/// from inside a hook without writing a new component type.
class Recorder : public Component {
public:
    void Awake() override { Note(Name() + ".Awake"); }
    void OnEnable() override {
        Note(Name() + ".OnEnable");
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override { Note(Name() + ".OnDisable"); }
    void Start() override { Note(Name() + ".Start"); }
    void Update() override {
        Note(Name() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override {
        Note(Name() + ".FixedUpdate");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void LateUpdate() override {
        Note(Name() + ".LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDestroy() override {
        Note(Name() + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnTriggerEnter(const Trigger& t) override {
        Note(Name() + ".OnTriggerEnter " + t.other->name());
        if (onTriggerEnter) onTriggerEnter(*this);
    }

    std::function<void(Recorder&)> onEnable, onUpdate, onFixedUpdate, onLateUpdate, onDestroy, onTriggerEnter;

private:
    std::string Name() const { return gameObject().name(); }
};

/// Counts how often it was destroyed, so that a test sees a coroutine frame's locals go.
struct Guard {
    int* destroyed;
    explicit Guard(int* counter) : destroyed(counter) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ++*destroyed; }
};

inline WorldConfig TestConfig() {
    WorldConfig c;
    c.scenesDir = TWOFLOORS_TEST_SCENES_DIR;
    c.resourcesDir = TWOFLOORS_TEST_RESOURCES_DIR;
    return c;
}

/// A world with one empty scene and the recorder registered for scene files.
struct TestWorld {
    World world{TestConfig()};
    Scene& scene;
    TestWorld() : scene(CreateFirstScene(world)) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    long frame() const { return world.time().frameCount; }

private:
    static Scene& CreateFirstScene(World& w) {
        HookLog().clear();
        w.registry().AddType("Recorder", [] { return std::make_unique<Recorder>(); });
        return w.CreateScene("Main");
    }
};

}  // namespace tf::test
