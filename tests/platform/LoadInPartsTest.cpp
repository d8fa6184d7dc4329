// Scene loads in parts (World::SetLoadsInParts): a frame whose end loads a scene is finished
// over a few FinishFrame calls, and the game must not tell: the same trace lines in the same
// frames, the same errors, the same map, the load done at the same frame's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Component.h"
#include "Platform/Log.h"
#include "Platform/PlatformComponents.h"
#include "Platform/Scene.h"
#include "Platform/SceneFile.h"
#include "Platform/Tiles/TiledMap.h"
#include "Platform/Tiles/Tilemap.h"
#include "Platform/World.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

std::vector<std::string>& TraceLines() {
    static std::vector<std::string> lines;
    return lines;
}

/// Starts a load in its second frame and notes the frame it resumed in.
struct Loader : Component {
    std::string scene;
    std::vector<std::string>* log = nullptr;
    void Update() override {
        if (world().time().frameCount == 2) StartSequence(Load());
    }
    Sequence Load() {
        const AsyncOperation op = world().LoadSceneAsync(scene);
        co_await op;
        log->push_back("resumed on frame " + std::to_string(world().time().frameCount) + (op.failed() ? " failed: " + op.state()->error : ""));
    }
};

const std::string kMaps = std::string(TWOFLOORS_TEST_RESOURCES_DIR) + "/Maps";

struct Outcome {
    std::vector<std::string> trace, log;
    std::string fatal;
    bool loaded = false;
    std::vector<std::uint32_t> cells;  ///< the loaded map's first layer
    int parts = 0;                     ///< FinishFrame calls that left the frame unfinished or finished it
    bool unfinishedWhileParts = true;  ///< the scene stayed out of the world until the last part
};

class LoadInPartsTest : public ::testing::Test {
protected:
    LoadInPartsTest() {
        for (const char* f : {"Small.tmj", "walls.tsj", "floor_wood.png", "wall_top.png"}) {
            std::filesystem::create_directories(temp.path() / "Resources" / "Maps");
            std::filesystem::copy_file(kMaps + "/" + f, temp.path() / "Resources" / "Maps" / f);
        }
        temp.Write("Resources/Maps/Broken.tmj", R"({"type": "map", "orientation": "hexagonal"})");
        const auto floor = [](const std::string& map) {
            return R"({"objects": [{"name": "Grid", "components": [{"type": "Tilemap", "fields": {"map": ")" + map +
                   R"(", "collisionLayer": "Walls", "physicsLayer": "Default"}}]}, {"name": "Lamp"}]})";
        };
        temp.Write("Scenes/floor.json", floor("Maps/Small.tmj"));
        temp.Write("Scenes/broken_map.json", floor("Maps/Broken.tmj"));
        temp.Write("Scenes/missing_map.json", floor("Maps/Nowhere.tmj"));
        temp.Write("Scenes/bad_json.json", R"({"objects": [)");
        temp.Write("Scenes/unknown_type.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
    }
    ~LoadInPartsTest() override {
        Trace::SetSink(nullptr);
        Trace::SetEnabled(false);
    }

    /// A world on this test's scenes and resources, with the engine's components.
    std::unique_ptr<World> MakeWorld(bool inParts) {
        WorldConfig config;
        config.scenesDir = (temp.path() / "Scenes").string();
        config.resourcesDir = (temp.path() / "Resources").string();
        auto world = std::make_unique<World>(config);
        RegisterPlatformComponents(world->registry());
        world->SetLoadsInParts(inParts);
        return world;
    }

    Outcome Run(const std::string& scene, bool inParts) {
        const std::unique_ptr<World> made = MakeWorld(inParts);
        World& world = *made;
        world.registry().AddType("Loader", [] { return std::make_unique<Loader>(); });
        Outcome out;
        Loader& loader = world.CreateScene("Persistent").CreateRoot("Loader").AddComponent<Loader>();
        loader.scene = scene;
        loader.log = &out.log;
        TraceLines().clear();
        Trace::SetEnabled(true);
        Trace::SetSink([](std::string_view line) { TraceLines().emplace_back(line); });
        for (int frame = 1; frame <= 4; ++frame) {
            world.RunFrame(1.0 / 60);
            while (world.frameUnfinished()) {
                if (world.FindScene(scene)) out.unfinishedWhileParts = false;
                world.FinishFrame();
                ++out.parts;
            }
        }
        out.trace = TraceLines();
        out.fatal = world.fatalError();
        if (const Scene* s = world.FindScene(scene)) {
            out.loaded = true;
            if (const GameObject* grid = world.FindByPath("/Grid"))
                if (const Tilemap* map = grid->GetComponent<Tilemap>(); map && map->data()) out.cells = map->data()->layers.at(0).cells;
            (void)s;
        }
        return out;
    }
    TempFolder temp;
};

TEST_F(LoadInPartsTest, ALoadInPartsIsTheSameLoadAtTheSameFramesEnd) {
    struct Case {
        const char* scene;
        bool loads;
        int parts;  ///< FinishFrame calls: the scene parsed, its map's JSON read, the map made of it, the build
    };
    for (const Case& c : {Case{"floor", true, 4}, Case{"broken_map", false, 4}, Case{"missing_map", false, 3},
                          Case{"bad_json", false, 2}, Case{"unknown_type", false, 2}, Case{"no_such_scene", false, 2}}) {
        SCOPED_TRACE(c.scene);
        const Outcome whole = Run(c.scene, false), parts = Run(c.scene, true);
        EXPECT_EQ(whole.parts, 0);
        EXPECT_EQ(parts.parts, c.parts);
        EXPECT_TRUE(parts.unfinishedWhileParts);
        EXPECT_EQ(parts.trace, whole.trace);
        EXPECT_EQ(parts.log, whole.log);
        EXPECT_EQ(parts.fatal, whole.fatal);
        EXPECT_EQ(parts.loaded, c.loads);
        EXPECT_EQ(whole.loaded, c.loads);
        EXPECT_EQ(parts.cells, whole.cells);
        if (c.loads) {
            EXPECT_FALSE(parts.cells.empty());
            EXPECT_NE(std::find(whole.trace.begin(), whole.trace.end(), "[f2] scene-load floor"), whole.trace.end());
            EXPECT_EQ(parts.log, (std::vector<std::string>{"resumed on frame 3"}));
        } else {
            EXPECT_FALSE(parts.fatal.empty());
        }
    }
}

TEST_F(LoadInPartsTest, AMapReadAheadForABuildThatFailedBeforeItIsNotTakenByALaterLoad) {
    temp.Write("Scenes/fails_first.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]},
        {"name": "Grid", "components": [{"type": "Tilemap", "fields": {"map": "Maps/Small.tmj"}}]}]})");
    const std::unique_ptr<World> made = MakeWorld(true);
    World& world = *made;
    world.CreateScene("Persistent");
    world.LoadSceneAsync("fails_first");
    world.RunFrame(1.0 / 60);
    while (world.frameUnfinished()) world.FinishFrame();
    EXPECT_EQ(world.FindScene("fails_first"), nullptr);
    // The map is broken now: a load in a later frame must read it as it is and fail.
    temp.Write("Resources/Maps/Small.tmj", R"({"type": "map", "orientation": "hexagonal"})");
    const AsyncOperation op = world.LoadSceneAsync("floor");
    world.SetLoadsInParts(false);
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(op.failed());
    EXPECT_NE(op.state()->error.find("hexagonal"), std::string::npos) << op.state()->error;
}

TEST_F(LoadInPartsTest, AFrameWithoutALoadOrAnUnfinishedOneCalledAgainRunsWhole) {
    const std::unique_ptr<World> made = MakeWorld(true);
    World& world = *made;
    world.CreateScene("Persistent");
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(world.frameUnfinished());  // nothing to load: the frame ends as always
    const AsyncOperation unload = world.UnloadSceneAsync("Persistent");
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(world.frameUnfinished());  // an unload alone is not read ahead
    EXPECT_TRUE(unload.isDone());
    const AsyncOperation load = world.LoadSceneAsync("floor");
    world.RunFrame(1.0 / 60);
    ASSERT_TRUE(world.frameUnfinished());
    EXPECT_FALSE(load.isDone());
    world.RunFrame(1.0 / 60);  // finishes the last frame first: its load, then a frame of its own
    EXPECT_TRUE(load.isDone());
    EXPECT_NE(world.FindScene("floor"), nullptr);
    EXPECT_EQ(world.time().frameCount, 4);
}

}  // namespace
}  // namespace tf::test
