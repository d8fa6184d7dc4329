#pragma once
// Shared by the game tests: a fresh data folder per test, a participant that records every
// broadcast it receives with the frame number, a trace capture, and a headless world that
// runs the game's start-up on a chosen scenes folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/InitializationBaseClass.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Platform/ComponentFields.h"
#include "Platform/Engine.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/UI/EventSystem.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace game_test {

inline constexpr double kFrame = 1.0 / 60.0;

// --- a data folder of its own for every test ---

using TempFolder = tf::test::TempFolder;

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Names of the files directly in `folder`, sorted; empty when the folder does not exist.
inline std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- what the participants saw ---

/// "<label>.<what>@<frame>", in call order; cleared by every test.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// The calls without their frame numbers.
inline std::vector<std::string> CallNames() {
    std::vector<std::string> out;
    for (const auto& c : Calls()) out.push_back(c.substr(0, c.find('@')));
    return out;
}

/// The calls of the four broadcast operations only, without frame numbers.
inline std::vector<std::string> BroadcastCalls() {
    std::vector<std::string> out;
    for (const auto& c : CallNames()) {
        const std::string what = c.substr(c.find('.') + 1);
        if (what == "Restart" || what == "ExitGame" || what == "BeforeChangeMap" || what == "AfterChangeMap")
            out.push_back(c);
    }
    return out;
}

inline long IndexOfCall(const std::string& name) {
    const auto names = CallNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<long>(it - names.begin());
}

/// A lifecycle participant of a chosen priority that records each call with the frame number.
class TestParticipant : public InitializationBaseClass {
public:
    TestParticipant() = default;
    TestParticipant(int p, std::string l) : priority(p), label(std::move(l)) {}

    int priority = 0;
    std::string label = "?";

    int Priority() const override { return priority; }
    void GetComponent() override { Note("GetComponent"); }
    void OnEnable() override {
        Note("Enable");
        InitializationBaseClass::OnEnable();
    }
    void OnDisable() override {
        Note("Disable");
        InitializationBaseClass::OnDisable();
    }
    void Restart() override { Note("Restart"); }
    void ExitGame() override { Note("ExitGame"); }
    void BeforeChangeMap() override { Note("BeforeChangeMap"); }
    void AfterChangeMap() override { Note("AfterChangeMap"); }

private:
    void Note(const char* what) {
        Calls().push_back(label + "." + what + "@" + std::to_string(world().time().frameCount));
    }
};

/// The priorities of the world's participant list, front to back.
inline std::vector<int> ListPriorities(const tf::World& world) {
    std::vector<int> out;
    for (const auto* p : ::Events(world).initializableList) out.push_back(p->Priority());
    return out;
}

// --- trace capture ---

using tf::test::TraceLines;
using TraceCapture = tf::test::TraceCapture;

/// A trace line without its "[f<frame>] " prefix.
inline std::string TraceEvent(const std::string& line) {
    const size_t space = line.find("] ");
    return space == std::string::npos ? line : line.substr(space + 2);
}

/// The captured trace events without their frame prefixes.
inline std::vector<std::string> TraceEvents() {
    std::vector<std::string> out;
    for (const auto& l : TraceLines()) out.push_back(TraceEvent(l));
    return out;
}

/// Index of the first captured event equal to `event`, or -1.
inline long IndexOfEvent(const std::string& event, long from = 0) {
    const auto events = TraceEvents();
    for (long i = std::max(0L, from); i < static_cast<long>(events.size()); ++i)
        if (events[static_cast<size_t>(i)] == event) return i;
    return -1;
}

inline long CountEvents(const std::string& event) {
    const auto events = TraceEvents();
    return std::count(events.begin(), events.end(), event);
}

/// Checks that every event occurs, each after the one before it.
inline ::testing::AssertionResult EventsInOrder(const std::vector<std::string>& expected) {
    long at = 0;
    std::string previous = "(start)";
    for (const auto& e : expected) {
        const long i = IndexOfEvent(e, at);
        if (i < 0) {
            ::testing::AssertionResult r = ::testing::AssertionFailure();
            r << "\"" << e << "\" not found after \"" << previous << "\"; the trace was:";
            for (const auto& l : TraceLines()) r << "\n  " << l;
            return r;
        }
        at = i + 1;
        previous = e;
    }
    return ::testing::AssertionSuccess();
}

// --- a headless world with the game's behaviours ---

inline tf::WorldConfig FixtureConfig(const std::string& dataDir) {
    tf::WorldConfig c;
    c.scenesDir = TWOFLOORS_GAME_TEST_SCENES_DIR;
    c.resourcesDir = TWOFLOORS_REAL_RESOURCES_DIR;
    c.dataDir = dataDir;
    return c;
}

inline tf::WorldConfig RealScenesConfig(const std::string& dataDir) {
    tf::WorldConfig c;
    c.scenesDir = TWOFLOORS_REAL_SCENES_DIR;
    c.resourcesDir = TWOFLOORS_REAL_RESOURCES_DIR;
    c.dataDir = dataDir;
    return c;
}

/// Base of the tests that run worlds: a new world (and with it the game's state) per test,
/// one data folder per test, and helpers to run frames and the start-up.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
    }
    void TearDown() override {
        world_.reset();
    }

    /// A new world (the previous one goes first, as when the application ends).
    tf::World& MakeWorld(tf::WorldConfig config) {
        world_.reset();
        world_ = std::make_unique<tf::World>(std::move(config));
        RegisterGameComponents(world_->registry());
        world_->registry()
            .Add<TestParticipant>("TestParticipant")
            .Field("priority", &TestParticipant::priority)
            .Field("label", &TestParticipant::label);
        return *world_;
    }
    /// The application ends and starts again on the same data folder.
    tf::World& Relaunch(tf::WorldConfig config) {
        world_.reset();
        Calls().clear();
        return MakeWorld(std::move(config));
    }
    tf::World& MakeFixtureWorld() { return MakeWorld(FixtureConfig(data.path())); }
    /// The game's own scenes, with keys and touches routed as a player's are (input and events).
    tf::World& MakeRealWorldWithInput() {
        MakeWorld(RealScenesConfig(data.path()));
        world_->ProvideService(&input);
        world_->ProvideService(&events);
        world_->AddSystem(events);
        return *world_;
    }
    /// Presses and releases 开始游戏 on the main page.
    void PressStart() {
        tf::GameObject* start = world_->FindByPath("/UIManager/mainMenu/btn_start");
        ASSERT_NE(start, nullptr);
        start->GetComponent<Button>()->OnPointerDown({});
        start->GetComponent<Button>()->OnPointerUp({});
    }

    tf::World& world() const { return *world_; }
    long frame() const { return world_->time().frameCount; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->RunFrame(kFrame);
    }
    /// Runs frames until `done` holds after one; false if it never did within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            world_->RunFrame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    /// A switch runs that would refuse another request.
    bool Switching() const {
        const auto* switcher = world().Single<SceneControllerManager>();
        return switcher && switcher->IsSwitching();
    }
    /// A switch runs, its after-fade step included.
    bool SwitchRunning() const {
        const auto* s = world().Single<SceneControllerManager>();
        return s && (s->IsSequenceRunning("_FadeAndSwitchScenes") || s->IsSequenceRunning("_FirstInitialize"));
    }
    /// Runs frames until no switch runs any more, to the end of its after-fade step (for a new
    /// run from the menu that includes telling the whole opening narration: about 20 s).
    bool FinishSwitch() { return RunUntil([&] { return !SwitchRunning(); }, 3000); }

    /// Loads the persistent scene (unless the test has) and runs the first load of the menu to
    /// its end.
    void StartUp() {
        if (!world_->FindScene("Persistent")) world_->LoadScene("Persistent");
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).scenes.lastSceneName == "MainMenu" && !Switching(); }))
            << "the first load of the menu never ended";
    }

    TempFolder data;  // declared before the world so that the world goes first
    tf::Input input;  // the services outlive the world too
    tf::EventSystem events{input};

private:
    std::unique_ptr<tf::World> world_;
};

/// The game's own scenes with physics, started up to the main page: a player's whole game.
class RealFloorsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeWorld(RealScenesConfig(data.path()));
        physics.Install(world());
        StartUp();
    }

    tf::PhysicsSystem2D physics;  // made before the world, as the engine wants
};

/// The game's own scenes with physics, keys and touches routed as a player's are, started up
/// to the main page: for tests that play a run with the player's input.
class RealPlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        physics.Install(world());
        StartUp();
    }
    void TearDown() override { GameTest::TearDown(); }  // the world goes while the services still exist

    tf::PhysicsSystem2D physics;  // made before the world, as the engine wants
};

}  // namespace game_test
