// Engine bookkeeping stays out of game code's reach. Each check asks, from outside every
// friend, whether a call compiles: the build of the suite fails as soon as one of them is
// opened to everyone again. (tests/support/EngineAccess.h is the tests' own way in.)
#include <type_traits>

#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/Render/SpriteList.h"
#include "Platform/Scene.h"
#include "Platform/Scheduler.h"
#include "Platform/Tiles/TilemapList.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/World.h"

namespace tf {
namespace {

// --- the passkeys cannot be made here ---
static_assert(!std::is_default_constructible_v<TriggerKey>);
static_assert(!std::is_default_constructible_v<PointerKey>);
static_assert(!std::is_default_constructible_v<HierarchyKey>);
static_assert(!std::is_default_constructible_v<SpriteListKey>);
static_assert(!std::is_default_constructible_v<TilemapListKey>);
static_assert(!std::is_default_constructible_v<PhysicsMemberKey>);
static_assert(!std::is_default_constructible_v<InputFrameKey>);
static_assert(!std::is_default_constructible_v<TextEntryKey>);
static_assert(!std::is_default_constructible_v<DragKey>);

// --- activation and frame stepping are the world's ---
template <class W>
concept RefreshesActivation = requires(W& w, GameObject& o) { w.RefreshActivation(o); };
template <class W>
concept RefreshesComponents = requires(W& w, Component& c) { w.RefreshComponent(c); };
template <class W>
concept AnnouncesComponents = requires(W& w, Component& c) { w.OnComponentAdded(c); };
template <class W>
concept DrivesTheScheduler = requires(W& w) { w.scheduler().RunFrameWaits(); };
template <class S>
concept ResumesWaits = requires(S& s) {
    s.RunFrameWaits();
    s.RunFixedStepWaits();
};
static_assert(!RefreshesActivation<World>);
static_assert(!RefreshesComponents<World>);
static_assert(!AnnouncesComponents<World>);
static_assert(!DrivesTheScheduler<World>);
static_assert(!ResumesWaits<Scheduler>);
// What stays open: reading the sequences that wait, for tests and the debug listing.
static_assert(requires(const World& w) {
    w.scheduler().WaitingCount();
    w.scheduler().Describe();
});

// --- a component's place and sequences are its object's and scheduler's ---
template <class C>
concept Reattaches = requires(C& c, GameObject& o) { c.AttachTo(o); };
template <class C>
concept HandsOutItsSequences = requires(C& c) { c.ownedSequences(); };
static_assert(!Reattaches<Component>);
static_assert(!HandsOutItsSequences<Component>);

// --- a scene empties itself only as it goes ---
template <class S>
concept ClearsRoots = requires(S& s) { s.ClearRoots(); };
static_assert(!ClearsRoots<Scene>);

}  // namespace
}  // namespace tf
