#pragma once
// The world runs frames: it owns the loaded scenes, the clocks, the scheduler, the ticking
// components and the services (resources, random numbers, component types).
//
// One frame, RunFrame(realSeconds):
//   1. input systems
//   2. fixed steps while the accumulator holds one (at most maxFixedStepsPerFrame): FixedUpdate
//      of every ticking component, the physics step, its trigger events (leave, enter, stay),
//      then NextFixedStep waits
//   3. Start of components activated since the last frame
//   4. Update
//   5. frame-phase sequence waits, in the order they began to wait
//   6. LateUpdate
//   7. render systems
//   8. queued destroys, then pending scene loads and unloads (a finished load has created
//      and activated its objects before it counts as completed)
// With loads in parts (SetLoadsInParts), a frame whose end has a scene to load returns from
// RunFrame before step 8's loads and unloads: the host calls FinishFrame until the frame is
// finished, each call one part (the scene file read and parsed, then what its components read
// from files, then the loads and unloads as above), so that a host drawing in a window does
// not stall one frame for the whole load. The game sees the same frames in the same order.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Platform/ComponentRegistry.h"
#include "Platform/DataFolder.h"
#include "Platform/Random.h"
#include "Platform/Resources.h"
#include "Platform/Scheduler.h"
#include "Platform/Sequence.h"

namespace tf {

class Component;
class EventSystem;
class GameObject;
struct ObjectDef;
struct SceneDef;
class PhysicsSystem2D;
class Scene;
struct PointerEvent;
namespace test { struct EngineAccess; }  // tests/support/EngineAccess.h: the tests' one way in

/// Opens World::SendTrigger: only the physics system sends trigger events (and tests that
/// stand in for it, through test::EngineAccess).
class TriggerKey {
    friend class PhysicsSystem2D;
    friend struct test::EngineAccess;
    TriggerKey() = default;
};

/// Opens World::SendPointer: only the event system routes presses.
class PointerKey {
    friend class EventSystem;
    PointerKey() = default;
};

/// Engine services plugged into the frame (input, physics, audio, rendering).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// The frame's first step (step 1), before its fixed steps: input events are gathered and
    /// routed, and backends do their once-a-frame work (audio refills its streams and steps
    /// its fades).
    virtual void BeginFrame(World&) {}
    /// The physics step of each fixed step, after every FixedUpdate: `seconds` of simulation;
    /// its trigger events are sent through World::SendTrigger right after it.
    virtual void PhysicsStep(World&, float /*seconds*/) {}
    /// The render step (step 7), after LateUpdate and before the end-of-frame destroys and loads.
    virtual void Render(World&) {}
};

struct WorldConfig {
    std::string scenesDir;         ///< folder of "<name>.json" scene files
    std::string resourcesDir;      ///< folder of packaged resources
    std::string dataDir;           ///< the private data folder (see DataFolder::FromEnvironment)
    float fixedDeltaTime = 0.02f;  ///< seconds per fixed step
    float maxFrameTime = 0.25f;    ///< longest frame the fixed steps catch up on (seconds)
    /// Most fixed steps one frame runs. maxFrameTime bounds game time, not steps: a tiny
    /// fixed step would still need millions, so beyond this the game slows down instead.
    int maxFixedStepsPerFrame = 64;
    unsigned seed = 0;             ///< random seed
};

/// Game time and real time as the game code reads them.
struct Time {
    float deltaTime = 0;          ///< seconds of game time of this frame (fixed step length inside FixedUpdate)
    float unscaledDeltaTime = 0;  ///< real seconds of this frame
    float fixedDeltaTime = 0.02f; ///< seconds per fixed step
    float timeScale = 1;          ///< 0 pauses fixed steps and game-time waits
    double time = 0;              ///< game seconds since start (inside a fixed step: where that step ends)
    double realtimeSinceStartup = 0;
    long frameCount = 0;
    bool inFixedStep = false;
    /// The share of a fixed step (0 to 1) of game time left over after this frame's fixed
    /// steps: how far drawing stands between the last two steps.
    float fixedStepFraction = 0;
};

enum class TriggerPhase { Enter, Stay, Exit };

class World {
public:
    explicit World(WorldConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services ---
    const WorldConfig& config() const { return config_; }
    ComponentRegistry& registry() { return registry_; }
    Resources& resources() { return resources_; }
    const DataFolder& dataFolder() const { return dataFolder_; }
    Random& random() { return random_; }
    /// The sequences' scheduler, to read (waiting count, debug listing, clocks); sequences
    /// are started and stopped through their owning Component.
    const Scheduler& scheduler() const { return scheduler_; }
    /// The world's one part of type T, kept for a folder above the core that the world does
    /// not know (the enabled sprite renderers, Render/SpriteList.h; the enabled tilemaps,
    /// Tiles/TilemapList.h; the game's own state). Made on first use, from either accessor, as
    /// T's default: one never asked for is the same as a new one. Owned by the world and kept
    /// past its scenes (an unload empties the lists of what it held). T must be
    /// default-constructible.
    template <class T> T& Part() { return PartOf<T>(); }
    template <class T> const T& Part() const { return PartOf<T>(); }
    /// The one component of the single-instance type T (ComponentRegistry: SingleInstance) in
    /// this world, or null: the manager game code reaches. It counts from the start of its
    /// Awake until the end of its OnDestroy, active or not. A second one (which only code, not
    /// a scene file, can add beside it) waits: it takes over when the first is destroyed.
    template <class T> T* Single() const {
        const auto it = singles_.find(typeid(T));
        return it == singles_.end() || it->second.empty() ? nullptr : static_cast<T*>(it->second.front());
    }
    const Time& time() const { return time_; }
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float seconds);
    void AddSystem(FrameSystem& system) { systems_.push_back(&system); }
    /// Makes `service` reachable as GetService<T>() (audio backend, camera view, input, ...).
    /// The world does not own it; the caller keeps it alive while the world runs.
    template <class T> void ProvideService(T* service) { services_[typeid(T)] = service; }
    /// The service of type T, or null when none was provided.
    template <class T> T* GetService() const {
        const auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    void RemoveSystem(FrameSystem& system);

    // --- scenes ---
    /// An empty scene, loaded and appended to the loaded scenes (tests, the persistent scene).
    Scene& CreateScene(std::string name);
    /// Loads "<scenesDir>/<name>.json" now. Throws SceneError naming file, object and field.
    Scene& LoadScene(std::string_view name);
    /// Queues a load that completes at the end of this frame. A scene that cannot be loaded
    /// logs its error and becomes the world's fatal data error (see fatalError()).
    AsyncOperation LoadSceneAsync(std::string_view name);
    /// Queues an unload of a loaded scene that completes at the end of this frame.
    AsyncOperation UnloadSceneAsync(std::string_view name);
    /// The loaded scenes, in load order.
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    Scene* activeScene() const { return active_; }
    /// The first data error the game cannot run on (a scene load that failed), else the first
    /// sequence ended by an exception (Scheduler::failure()), or empty. The application ends
    /// with a failure status once a frame leaves one behind.
    const std::string& fatalError() const { return fatalError_.empty() ? scheduler_.failure() : fatalError_; }
    /// Asks the application to end after this frame (the player chose to quit).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool SetActiveScene(Scene* scene);
    /// "/Root/child/..." searched among the roots of every loaded scene, in load order.
    GameObject* FindByPath(std::string_view absolutePath) const;
    /// Makes a copy of the prefab resource "Prefab/..." under `parent` (or as a root of the
    /// active scene); null when the resource does not exist (an error is logged if it is bad).
    GameObject* Instantiate(std::string_view prefabPath, GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);

    // --- the frame ---
    /// Runs one frame of `realSeconds` of real time (see the order above). With loads in
    /// parts it may return with the frame unfinished; it must then not be called again
    /// before FinishFrame has finished it.
    void RunFrame(double realSeconds);
    /// Lets a frame whose end loads a scene return before that load, to be finished in parts.
    void SetLoadsInParts(bool on) { loadsInParts_ = on; }
    /// Whether the last frame still has parts of its end to run (FinishFrame).
    bool frameUnfinished() const { return unfinished_; }
    /// Runs the next part of the unfinished frame's end; the last part runs its loads and
    /// unloads, as RunFrame would have, and finishes the frame. Nothing when it is finished.
    void FinishFrame();
    /// Sends a trigger event to the active and enabled components of `self` about `other`.
    void SendTrigger(TriggerKey, TriggerPhase phase, GameObject& self, GameObject& other);
    /// Sends a pointer event (PointerKind) to the active and enabled PointerHandlers of `target`.
    void SendPointer(PointerKey, int kind, GameObject& target, const PointerEvent& e);

private:
    // Activation bookkeeping, run by objects, scenes and components as their state changes.
    friend class Component;
    friend class GameObject;
    friend class Scene;
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& c);
    void OnComponentAdded(Component& c);

    struct PendingOp;
    void RunFixedStep(double stepTime);
    void RunActivationHooks(const std::vector<GameObject*>& objects);
    void Awaken(Component& c);
    void RunDestroyHooks(const std::vector<GameObject*>& objects);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyNow(GameObject& object);
    void RunDestroys();
    void RunPendingOps();
    /// The first load queued whose reading ahead is not done (loads in parts), or null.
    PendingOp* NextToReadAhead();
    /// Step 8's loads and unloads and the ticking list's tidying: the frame's end.
    void EndFrame();
    void UnloadNow(Scene& scene);
    /// Builds the scene from `parsed` when given (its file read ahead), else from its file.
    Scene& BuildSceneFromFile(std::string_view name, const SceneDef* parsed = nullptr);
    void ActivateScene(Scene& scene);
    template <class T> T& PartOf() const {
        auto it = parts_.find(typeid(T));
        if (it == parts_.end())
            it = parts_.emplace(typeid(T), OwnedPart(new T(), [](void* p) { delete static_cast<T*>(p); })).first;
        return *static_cast<T*>(it->second.get());
    }

    WorldConfig config_;
    ComponentRegistry registry_;
    Resources resources_;
    DataFolder dataFolder_;
    Random random_;
    SchedulerClock clock_;
    Scheduler scheduler_;
    using OwnedPart = std::unique_ptr<void, void (*)(void*)>;
    // Outlive the scenes, whose unload empties them. Made on first use, also by a const
    // reader (an empty part is the same as none), hence mutable.
    mutable std::unordered_map<std::type_index, OwnedPart> parts_;
    // The awake single-instance components by registered type, in the order they awoke; kept
    // as they awake and are destroyed, so a lookup is one find.
    std::unordered_map<std::type_index, std::vector<Component*>> singles_;
    Time time_;
    double accumulator_ = 0;
    std::vector<FrameSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<Component*> ticking_;
    size_t tickingHoles_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::unique_ptr<PendingOp>> pendingOps_;
    struct ParsedPrefab {
        std::string file;  ///< where it was read from, for messages
        std::shared_ptr<const ObjectDef> def;
    };
    std::map<std::string, ParsedPrefab, std::less<>> prefabs_;  ///< by resource path, read once
    std::string fatalError_;
    bool quitRequested_ = false;
    bool loadsInParts_ = false, unfinished_ = false;
};

/// Pointer event kinds for World::SendPointer.
enum PointerKind { kPointerDown = 0, kPointerUp = 1, kPointerClick = 2 };

}  // namespace tf
