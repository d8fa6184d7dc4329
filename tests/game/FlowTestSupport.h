#pragma once
// Shared by the scene-flow, fade, music and camera-rig tests: a trace capture, and a headless
// world on the game's own scenes with a silent audio backend whose state the tests read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Engine.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace flow_test {

inline constexpr double kFrame = 1.0 / 60.0;
inline const std::string kScenes = TWOFLOORS_ASSETS_DIR "/Scenes";
inline const std::string kResources = TWOFLOORS_ASSETS_DIR "/Resources";

// --- trace capture ---

using tf::test::TraceLines;

/// Collects the trace while it lives; events are kept without their "[f<frame>] " prefix.
struct TraceCapture : tf::test::TraceCapture {
    TraceCapture() : tf::test::TraceCapture(FramePrefix::Strip) {}
};

inline long IndexOfEvent(const std::string& event, long from = 0) {
    const auto& lines = TraceLines();
    for (long i = std::max(0L, from); i < static_cast<long>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)] == event) return i;
    return -1;
}

inline long CountEvents(const std::string& event) {
    return std::count(TraceLines().begin(), TraceLines().end(), event);
}

/// The events that begin with `prefix`, in order.
inline std::vector<std::string> EventsWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : TraceLines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

/// Every event occurs, each after the one before it.
inline ::testing::AssertionResult EventsInOrder(const std::vector<std::string>& expected) {
    long at = 0;
    for (const auto& e : expected) {
        const long i = IndexOfEvent(e, at);
        if (i < 0) {
            auto r = ::testing::AssertionFailure() << "\"" << e << "\" missing or out of order; the trace was:";
            for (const auto& l : TraceLines()) r << "\n  " << l;
            return r;
        }
        at = i + 1;
    }
    return ::testing::AssertionSuccess();
}

// --- a headless world on the game's scenes ---

/// A folder of its own for the save files, removed afterwards.
using DataFolder = tf::test::TempFolder;

/// The game's world as the headless application runs it, with the silent backend as the
/// audio service. The game's state is the world's own, so each one starts clean.
class GameWorld {
public:
    explicit GameWorld(std::string scenesDir = kScenes, unsigned seed = 0) {
        tf::WorldConfig c;
        c.scenesDir = std::move(scenesDir);
        c.resourcesDir = kResources;
        c.dataDir = data.path();
        c.seed = seed;
        world = std::make_unique<tf::World>(c);
        RegisterGameComponents(world->registry());
        world->ProvideService<tf::AudioBackend>(&audio);
        world->AddSystem(audio);
    }
    ~GameWorld() {
        world.reset();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
    }
    /// Runs frames until `done` holds after one; false if it never did within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            world->RunFrame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    long frame() const { return world->time().frameCount; }

    DataFolder data;                  // before the world and the backend: both use it or outlive it
    tf::SilentAudio audio{kResources};  // outlives the world's sources
    std::unique_ptr<tf::World> world;
};

/// A switch or first load runs, the new run's after-fade step included.
inline bool SwitchRunning(const tf::World& world) {
    const auto* s = world.Single<SceneControllerManager>();
    return s && (s->IsSequenceRunning("_FadeAndSwitchScenes") || s->IsSequenceRunning("_FirstInitialize"));
}

}  // namespace flow_test
