#include "Platform/PlatformComponents.h"

#include <map>
#include <memory>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Camera/VirtualCamera.h"
#include "Platform/ComponentFields.h"
#include "Platform/Log.h"
#include "Platform/Physics/PhysicsComponents.h"
#include "Platform/Tiles/Tilemap.h"
#include "Platform/World.h"

namespace tf {
namespace {

// A scene field that goes through a setter, so the component keeps its backend in step.
template <class C, class V>
ComponentType::FieldSetter Through(void (C::*setter)(V)) {
    // The setter pointer is captured by value because the returned function outlives this call. V
    // may be a reference type, so decay_t gives a plain local that can be read into and then
    // moved. The cast to C holds only if the field is registered on C or a type derived from it,
    // as with Component's SetEnabled on VirtualCamera.
    return [setter](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        std::decay_t<V> value{};
        FieldReader<std::decay_t<V>>::Read(v, value, ctx);
        (static_cast<C&>(c).*setter)(std::move(value));
    };
}

// Maps read ahead of a scene's build (ComponentType::readAhead), by full file path, with the
// frame they were read in: the build at that frame's end takes them; one left over (a build
// that failed before reaching it) is never taken by a later load.
struct MapsReadAhead {
    std::map<std::string, std::pair<long, std::shared_ptr<const TiledMap>>, std::less<>> byFile;
    std::map<std::string, nlohmann::json, std::less<>> documents;  ///< read, the map not yet made of them
};

std::shared_ptr<const TiledMap> TakeMapReadAhead(World& world, const std::string& file) {
    auto& maps = world.Part<MapsReadAhead>().byFile;
    const auto it = maps.find(file);
    if (it == maps.end()) return nullptr;
    auto map = it->second.first == world.time().frameCount ? std::move(it->second.second) : nullptr;
    maps.erase(it);
    return map;
}

}  // namespace

void RegisterPlatformComponents(ComponentRegistry& r) {
    r.Add<AudioSource>("AudioSource")
        .Custom("clip",
                [](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                    std::string path;
                    FieldReader<std::string>::Read(v, path, ctx);
                    if (ctx.world.resources().FindFile(path).empty() && !ctx.world.resources().Coming(path))
                        ctx.Fail("no sound clip \"" + path + "\"");
                    static_cast<AudioSource&>(c).SetClipPath(std::move(path));
                })
        .Custom("loop", Through(&AudioSource::SetLoop))
        .Custom("volume", Through(&AudioSource::SetVolume))
        .Custom("pitch", Through(&AudioSource::SetPitch))
        .Custom("mute", Through(&AudioSource::SetMute))
        .Custom("playOnAwake", Through(&AudioSource::SetPlayOnAwake));
    r.Add<VirtualCamera>("VirtualCamera")
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("orthoSize", &VirtualCamera::orthoSize)
        .Field("aspect", &VirtualCamera::aspect)
        .Custom("enabled", Through(&Component::SetEnabled));
    r.Add<Tilemap>("Tilemap")
        .ReadAhead([](const nlohmann::json& fields, World& world, int part) {
            // The map's JSON is most of a floor's load: read apart from the build, in two
            // parts (the document, then the map made of it).
            const auto name = fields.find("map");
            if (name == fields.end() || !name->is_string()) return false;
            const std::string file = world.resources().FindFile(name->get<std::string>());
            if (file.empty()) return false;
            MapsReadAhead& ahead = world.Part<MapsReadAhead>();
            try {
                if (part == 0) {
                    ahead.documents[file] = ReadTiledMapJson(file);
                    return true;
                }
                const auto document = ahead.documents.find(file);
                if (document == ahead.documents.end()) return false;
                const nlohmann::json read = std::move(document->second);
                ahead.documents.erase(document);
                ahead.byFile[file] = {world.time().frameCount, std::make_shared<const TiledMap>(TiledMapFromJson(read, file))};
            } catch (const TiledMapError&) {
                ahead.documents.erase(file);  // the build reads it again and reports it
            }
            return false;
        })
        .Custom("map",
                [](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                    auto& tilemap = static_cast<Tilemap&>(c);
                    FieldReader<std::string>::Read(v, tilemap.map, ctx);
                    const std::string file = ctx.world.resources().FindFile(tilemap.map);
                    if (file.empty()) ctx.Fail("no map \"" + tilemap.map + "\"");
                    try {
                        auto map = TakeMapReadAhead(ctx.world, file);
                        tilemap.SetData(map ? std::move(map) : std::make_shared<const TiledMap>(ReadTiledMap(file)));
                    } catch (const TiledMapError& e) {
                        ctx.Fail(e.what());
                    }
                    // The collision layer may come after this field.
                    ctx.deferred.push_back([&tilemap, ctx] {
                        if (const std::string problem = tilemap.WallProblem(); !problem.empty()) ctx.Fail(problem);
                        for (const std::string& line : tilemap.WallWarnings()) Log::Info("warning: " + line);
                    });
                })
        .Field("collisionLayer", &Tilemap::collisionLayer)
        .Field("physicsLayer", &Tilemap::physicsLayer)
        .Field("sortingLayer", &Tilemap::sortingLayer)
        .Custom("pixelsPerUnit", [](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            const float ppu = detail::ReadNumber(v, ctx);
            if (!(ppu > 0)) ctx.Fail("pixelsPerUnit must be greater than 0");
            static_cast<Tilemap&>(c).pixelsPerUnit = ppu;
        });
    RegisterPhysicsComponents(r);
}

}  // namespace tf
