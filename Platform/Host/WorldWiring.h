#pragma once
// What a world runs on, plugged in in the one order the frame relies on. The game, the
// benchmarks that play it and the tests that build a world all wire it here, so the order
// lives in one place; a part left null is left out.
//
//   services        input, the screen, the event system, physics, sprite images, audio
//   frame systems   in the order each frame runs them (World.h):
//                     physics            its fixed-step work (the step, then its triggers)
//                     window             window events        } frame step 1, gathered in
//                     script, autoplay   scripted input       } this order, then routed by
//                     events             pointer routing      } the event system
//                     audio              streams and fades, once a frame
//                     renderer           the render step
//                     state hash         last, after the frame has been drawn
namespace tf {

class AudioBackend;
class EventSystem;
class FrameSystem;
class Input;
class PhysicsSystem2D;
class SpriteSource;
class UIScreen;
class World;

struct WorldParts {
    // --- services ---
    Input* input = nullptr;
    UIScreen* screen = nullptr;
    EventSystem* events = nullptr;       ///< also a frame system: routes the gathered input
    PhysicsSystem2D* physics = nullptr;  ///< also where moving bodies are drawn
    SpriteSource* sprites = nullptr;
    AudioBackend* audio = nullptr;       ///< also a frame system: its once-a-frame work
    // --- frame systems ---
    FrameSystem* window = nullptr;     ///< a window's events
    FrameSystem* script = nullptr;     ///< an input script's commands
    FrameSystem* autoplay = nullptr;   ///< a route's player
    FrameSystem* renderer = nullptr;
    FrameSystem* stateHash = nullptr;  ///< the --state-hash trace
};

/// Provides `parts`' services to `world` and adds its frame systems in the frame's order. Call
/// once, on a world that has no systems yet; the parts must outlive the world's objects (make
/// them before the world, or destroy the world first).
void WireWorld(World& world, const WorldParts& parts);

}  // namespace tf
