/*
 * Plugs the given parts into a world, services first and frame systems after them, skipping null
 * ones. The order of the braced list is the order of registration, so moving an entry changes when
 * it runs within a frame.
 */
#include "Platform/Host/WorldWiring.h"

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/SpriteSource.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/World.h"

namespace tf {

void WireWorld(World& world, const WorldParts& p) {
    // --- services ---
    if (p.input) world.ProvideService(p.input);
    if (p.screen) world.ProvideService(p.screen);
    if (p.events) world.ProvideService(p.events);
    if (p.sprites) world.ProvideService<SpriteSource>(p.sprites);
    if (p.audio) world.ProvideService<AudioBackend>(p.audio);
    // Installed ahead of the loop below, so the physics system is registered before the window and
    // input systems.
    if (p.physics) p.physics->Install(world);  // a service and the fixed step's system
    // --- frame systems, in frame order ---
    for (FrameSystem* s : {p.window, p.script, p.autoplay, static_cast<FrameSystem*>(p.events),
                           static_cast<FrameSystem*>(p.audio), p.renderer, p.stateHash})
        if (s) world.AddSystem(*s);
}

}  // namespace tf
