// libFuzzer target: the scene and prefab reader on arbitrary text. Whatever the text, reading
// and building it ends in a definition or a SceneError naming the file; any other exception,
// a crash, a hang or a leak is a finding. What reads is built with the engine's own component
// types, so field values go through their readers (numbers, ranges, references, resources).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/ComponentRegistry.h"
#include "Platform/GameObject.h"
#include "Platform/PlatformComponents.h"
#include "Platform/Render/RenderComponents.h"
#include "Platform/SceneFile.h"
#include "Platform/UI/UIComponents.h"
#include "Platform/World.h"

namespace {
tf::World& FuzzWorld() {
    static tf::World* world = [] {
        auto* w = new tf::World(tf::WorldConfig{});
        tf::RegisterPlatformComponents(w->registry());
        tf::RegisterRenderComponents(w->registry());
        tf::RegisterUIComponents(w->registry());
        return w;
    }();
    return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const tf::SceneDef scene = tf::ParseSceneText(text, "fuzz.json");
        for (const tf::ObjectDef& o : scene.objects) tf::BuildObject(FuzzWorld(), o, "fuzz.json");
    } catch (const tf::SceneError&) {
    }
    try {
        tf::BuildObject(FuzzWorld(), tf::ParsePrefabText(text, "fuzz.json"), "fuzz.json");
    } catch (const tf::SceneError&) {
    }
    return 0;
}
