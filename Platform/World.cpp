#include "Platform/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/LateFiles.h"
#include "Platform/Log.h"
#include "Platform/Scene.h"
#include "Platform/SceneFile.h"

namespace tf {

struct World::PendingOp {
    enum Kind { Load, Unload } kind;
    std::string scene;
    std::shared_ptr<OperationState> state;
    // Read ahead with loads in parts: 0 nothing yet, 1 the scene file parsed (when it could
    // be: else the build reads it again and reports why) and its components' read-aheads
    // under way, 2 all done.
    int readAhead = 0;
    std::optional<SceneDef> parsed;
    struct Part {
        const ComponentDef* component;
        const ComponentType* type;
        int next = 0;  ///< the read-ahead's next part
    };
    std::vector<Part> parts;  ///< the components still to read ahead for, last first
};

World::World(WorldConfig config)
    : config_(std::move(config)),
      resources_(config_.resourcesDir),
      dataFolder_(DataFolder::FromEnvironment(config_.dataDir)),
      random_(config_.seed), scheduler_(clock_) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
}

World::~World() {
    // Unload in reverse load order so the persistent scene, loaded first, goes last.
    while (!scenes_.empty()) UnloadNow(*scenes_.back());
}

void World::SetTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }
void World::SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = config_.fixedDeltaTime = seconds; }
void World::RemoveSystem(FrameSystem& system) { std::erase(systems_, &system); }

// --- activation ---

namespace {
// Every object of the subtree whose active-in-hierarchy flag flips when `root` becomes `on`.
void CollectFlipping(GameObject& obj, bool on, std::vector<GameObject*>& out) {
    if (obj.activeInHierarchy() == on) return;
    if (on && !obj.activeSelf()) return;  // stays inactive, and so does everything below it
    out.push_back(&obj);
    for (const auto& c : obj.children()) CollectFlipping(*c, on, out);
}
}  // namespace

void World::RefreshActivation(GameObject& object) {
    const bool parentActive = object.parent() ? object.parent()->activeInHierarchy()
                                              : object.scene() != nullptr && object.scene()->isLoaded();
    const bool on = object.activeSelf() && parentActive;
    std::vector<GameObject*> flipping;
    CollectFlipping(object, on, flipping);
    if (flipping.empty()) return;
    for (GameObject* o : flipping) o->SetActiveInHierarchyFlag(HierarchyKey{}, on);
    if (on) {
        RunActivationHooks(flipping);
    } else {
        for (GameObject* o : flipping)
            for (size_t i = 0; i < o->components().size(); ++i) {
                Component& c = *o->components()[i];
                if (c.enabledInWorld_ && !o->activeInHierarchy()) DisableComponent(c);
            }
    }
}

void World::RunActivationHooks(const std::vector<GameObject*>& objects) {
    // Every creation hook before any activation hook, so that each manager has set itself up
    // before anyone's activation hook reaches it. A hook may deactivate objects further on.
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->components().size() && o->activeInHierarchy(); ++i) {
            Component& c = *o->components()[i];
            if (!c.awoken_) Awaken(c);
        }
    for (GameObject* o : objects)
        for (size_t i = 0; i < o->components().size() && o->activeInHierarchy(); ++i) {
            Component& c = *o->components()[i];
            if (c.enabled() && !c.enabledInWorld_) EnableComponent(c);
        }
}

// Awake, with the component already counted as its type's manager (World::Single) should it
// be one: a manager's own Awake and those after it find it there.
void World::Awaken(Component& c) {
    c.awoken_ = true;
    registry_.ForEachSingleInstanceTypeOf(c, [&](const std::type_info& type) { singles_[std::type_index(type)].push_back(&c); });
    c.Awake();
}

void World::RefreshComponent(Component& c) {
    const bool want = c.enabled() && c.gameObject().activeInHierarchy();
    if (want && !c.enabledInWorld_) {
        if (!c.awoken_) Awaken(c);
        EnableComponent(c);
    } else if (!want && c.enabledInWorld_) {
        DisableComponent(c);
    }
}

void World::OnComponentAdded(Component& c) {
    if (c.gameObject().activeInHierarchy()) RefreshComponent(c);
}

void World::EnableComponent(Component& c) {
    c.enabledInWorld_ = true;
    c.tickSlot_ = static_cast<int>(ticking_.size());
    ticking_.push_back(&c);
    if (!c.started_) {
        c.startSlot_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enabledInWorld_ = false;
    if (c.tickSlot_ >= 0) {
        ticking_[static_cast<size_t>(c.tickSlot_)] = nullptr;  // compacted after the frame
        ++tickingHoles_;
        c.tickSlot_ = -1;
    }
    // Its place is emptied rather than erased: many components that go before their first
    // frame (a big floor unloaded at once) would otherwise cost the square of their number.
    if (c.startSlot_ >= 0) {
        pendingStart_[static_cast<size_t>(c.startSlot_)] = nullptr;
        c.startSlot_ = -1;
    }
    c.OnDisable();
    c.StopAllSequences();
}

// --- scenes ---

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    Scene& s = *scenes_.back();
    s.SetLoaded(HierarchyKey{}, true);
    if (!active_) active_ = &s;
    return s;
}

namespace {
std::string SceneFileOf(const WorldConfig& config, std::string_view name) {
    return (std::filesystem::path(config.scenesDir) / (std::string(name) + ".json")).string();
}
}  // namespace

Scene& World::BuildSceneFromFile(std::string_view name, const SceneDef* parsed) {
    const std::string file = SceneFileOf(config_, name);
    std::optional<SceneDef> read;
    if (!parsed) parsed = &read.emplace(ReadSceneFile(file));  // regular files only, within the size limit
    const SceneDef& def = *parsed;
    auto scene = std::make_unique<Scene>(*this, std::string(name));
    BuildScene(*this, *scene, def);  // throws before the scene joins the world
    registry_.CheckSingleInstances(*this, *scene, file);  // so does a second manager
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

void World::ActivateScene(Scene& scene) {
    scene.SetLoaded(HierarchyKey{}, true);
    // One pass of creation hooks over the whole scene, then one of activation hooks.
    std::vector<GameObject*> flipping;
    for (const auto& root : scene.roots()) CollectFlipping(*root, true, flipping);
    for (GameObject* o : flipping) o->SetActiveInHierarchyFlag(HierarchyKey{}, true);
    RunActivationHooks(flipping);
    if (!active_) active_ = &scene;
    Trace::Event("scene-load", scene.name());
}

Scene& World::LoadScene(std::string_view name) {
    Scene& s = BuildSceneFromFile(name);
    ActivateScene(s);
    return s;
}

AsyncOperation World::LoadSceneAsync(std::string_view name) {
    auto state = std::make_shared<OperationState>();
    pendingOps_.push_back(std::make_unique<PendingOp>(PendingOp{PendingOp::Load, std::string(name), state, 0, std::nullopt, {}}));
    return AsyncOperation(state);
}

AsyncOperation World::UnloadSceneAsync(std::string_view name) {
    auto state = std::make_shared<OperationState>();
    pendingOps_.push_back(std::make_unique<PendingOp>(PendingOp{PendingOp::Unload, std::string(name), state, 0, std::nullopt, {}}));
    return AsyncOperation(state);
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    active_ = scene;
    Trace::Event("active-scene", scene->name());
    return true;
}

GameObject* World::FindByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& s : scenes_) {
        if (!s->isLoaded()) continue;
        for (const auto& root : s->roots()) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

GameObject* World::Instantiate(std::string_view prefabPath, GameObject* parent) {
    // A prefab is read once: a page of many rows made from one prefab would otherwise read
    // and parse its file for every row.
    auto cached = prefabs_.find(prefabPath);
    if (cached == prefabs_.end()) {
        std::string why;
        const auto text = resources_.LoadText(prefabPath, kPrefabFile, &why);
        if (!text) {
            // A missing prefab stays quiet (the caller decides); one that cannot be read is a fault.
            if (!resources_.FindFile(prefabPath).empty()) Log::Error(why);
            return nullptr;
        }
        std::string file = resources_.FindFile(prefabPath);
        try {
            auto def = std::make_shared<const ObjectDef>(ParsePrefabText(*text, file));
            cached = prefabs_.emplace(std::string(prefabPath), ParsedPrefab{std::move(file), std::move(def)}).first;
        } catch (const SceneError& e) {
            Log::Error(e.what());
            return nullptr;
        }
    }
    const ParsedPrefab& prefab = cached->second;
    std::unique_ptr<GameObject> obj;
    try {
        obj = BuildObject(*this, *prefab.def, prefab.file);
    } catch (const SceneError& e) {
        Log::Error(e.what());
        return nullptr;
    }
    GameObject& ref = *obj;
    if (parent) {
        parent->AdoptChild(HierarchyKey{}, std::move(obj));
    } else if (active_) {
        active_->AdoptRoot(HierarchyKey{}, std::move(obj));
    } else {
        return nullptr;
    }
    RefreshActivation(ref);
    return &ref;
}

void World::Destroy(GameObject& object) {
    if (object.destroyQueued()) return;
    object.MarkDestroyQueued(HierarchyKey{});
    destroyQueue_.push_back(&object);
}

namespace {
// The object and everything below it, parents before children.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& c : object.children()) CollectSubtree(*c, out);
}
}  // namespace

// OnDestroy of every component that was ever awoken, once its object is about to go; a
// manager stops being World::Single after its own OnDestroy.
void World::RunDestroyHooks(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
        for (const auto& c : o->components()) {
            if (!c->awoken()) continue;
            c->OnDestroy();
            for (auto& [type, awake] : singles_) std::erase(awake, c.get());
        }
}

void World::DestroyNow(GameObject& object) {
    std::vector<GameObject*> all;
    CollectSubtree(object, all);
    // A hook below may ask to destroy one of these again; they are freed here, so ignore it.
    for (GameObject* o : all) o->MarkDestroyQueued(HierarchyKey{});
    object.SetActiveSelfFlag(HierarchyKey{}, false);
    RefreshActivation(object);  // deactivation hooks below it, sequences end
    RunDestroyHooks(all);
    std::unique_ptr<GameObject> own;
    if (object.parent()) own = object.parent()->ReleaseChild(HierarchyKey{}, object);
    else if (object.scene()) own = object.scene()->ReleaseRoot(HierarchyKey{}, object);
    // `own` dies here, with every child and component.
}

void World::RunDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> queue;
        queue.swap(destroyQueue_);
        // Objects below another queued object go with it; decide before anything is freed.
        std::vector<GameObject*> tops;
        for (GameObject* o : queue) {
            bool below = false;
            for (GameObject* p = o->parent(); p && !below; p = p->parent()) below = p->destroyQueued();
            if (!below) tops.push_back(o);
        }
        for (GameObject* o : tops) DestroyNow(*o);
    }
}

void World::UnloadNow(Scene& scene) {
    scene.SetLoaded(HierarchyKey{}, false);
    for (const auto& root : scene.roots()) RefreshActivation(*root);
    std::vector<GameObject*> all;
    for (const auto& root : scene.roots()) CollectSubtree(*root, all);
    RunDestroyHooks(all);
    const std::string name = scene.name();
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(destroyQueue_, [&](GameObject* o) { return o->scene() == &scene; });
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
    Trace::Event("scene-unload", name);
}

void World::RunPendingOps() {
    std::vector<std::unique_ptr<PendingOp>> ops;
    ops.swap(pendingOps_);
    std::vector<std::unique_ptr<PendingOp>> waiting;
    for (auto& op : ops) {
        // A scene whose file is on its way (Platform/LateFiles.h) loads once it is in; what
        // was queued after it waits too, so that loads and unloads keep their order.
        if (!waiting.empty() || (op->kind == PendingOp::Load && late_files::Coming(SceneFileOf(config_, op->scene)))) {
            waiting.push_back(std::move(op));
            continue;
        }
        if (op->kind == PendingOp::Load) {
            try {
                ActivateScene(BuildSceneFromFile(op->scene, op->parsed ? &*op->parsed : nullptr));
            } catch (const SceneError& e) {
                op->state->failed = true;
                op->state->error = e.what();
                Log::Error(e.what());
                // A broken data file must not look like a working game to a script or CI.
                if (fatalError_.empty()) fatalError_ = e.what();
            }
        } else if (Scene* s = FindScene(op->scene)) {
            UnloadNow(*s);
        } else {
            op->state->failed = true;
            op->state->error = "no loaded scene named " + op->scene;
        }
        op->state->done = true;
    }
    pendingOps_.insert(pendingOps_.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
}

// --- the frame ---

void World::SendTrigger(TriggerKey, TriggerPhase phase, GameObject& self, GameObject& other) {
    const Trigger t{&other, other.tag()};
    for (size_t i = 0; i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        switch (phase) {
            case TriggerPhase::Enter: c.OnTriggerEnter(t); break;
            case TriggerPhase::Stay: c.OnTriggerStay(t); break;
            case TriggerPhase::Exit: c.OnTriggerExit(t); break;
        }
    }
}

void World::SendPointer(PointerKey, int kind, GameObject& target, const PointerEvent& e) {
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component& c = *target.components()[i];
        auto* handler = dynamic_cast<PointerHandler*>(&c);
        if (!handler || !c.isActiveAndEnabled()) continue;
        if (kind == kPointerDown) handler->OnPointerDown(e);
        else if (kind == kPointerUp) handler->OnPointerUp(e);
        else handler->OnPointerClick(e);
    }
}

void World::RunFixedStep(double stepTime) {
    // Counted first: a NextFixedStep wait begun during step s (FixedUpdate, triggers) is
    // stamped s and so resumes at the end of step s+1, not at the end of its own step.
    ++clock_.fixedStep;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    // The step's own game time: a game-time wait begun in it (a trigger's blink) counts from
    // here, not from the last frame, which would end it a frame early.
    time_.time = stepTime;
    clock_.gameTime = stepTime;
    const size_t n = ticking_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = ticking_[i]; c && c->started_) c->FixedUpdate();
    for (FrameSystem* s : systems_) s->PhysicsStep(*this, time_.fixedDeltaTime);
    scheduler_.RunFixedStepWaits();
    time_.inFixedStep = false;
}

void World::RunFrame(double realSeconds) {
    while (unfinished_) FinishFrame();  // a host that did not finish the last frame
    ++time_.frameCount;
    clock_.frame = time_.frameCount;
    Trace::SetFrame(time_.frameCount);
    const double scaled = realSeconds * time_.timeScale;
    time_.unscaledDeltaTime = static_cast<float>(realSeconds);
    time_.realtimeSinceStartup += realSeconds;
    clock_.realTime = time_.realtimeSinceStartup;

    for (FrameSystem* s : systems_) s->BeginFrame(*this);

    // Fixed steps catch up with game time; a long stall runs at most maxFrameTime of them.
    // Each step ends one step length after the one before it, the first one step after
    // the game time the accumulator still held from the last frame.
    const double frameStart = time_.time;
    double stepTime = frameStart - accumulator_;
    accumulator_ += std::min(scaled, static_cast<double>(config_.maxFrameTime));
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    while (time_.timeScale > 0 && accumulator_ + 1e-9 >= step) {
        // Counted too: at a tiny step the subtraction below no longer changes the accumulator,
        // and the frame would never end. What is left is dropped, so the game slows down.
        if (steps++ == config_.maxFixedStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= step;
        stepTime += step;
        RunFixedStep(stepTime);
    }

    time_.fixedStepFraction = static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
    time_.time = frameStart + scaled;
    clock_.gameTime = time_.time;
    time_.deltaTime = static_cast<float>(scaled);

    std::vector<Component*> starting;
    starting.swap(pendingStart_);
    for (Component* c : starting)
        if (c) c->startSlot_ = -1;  // the places were in the list just taken
    for (Component* c : starting)
        if (c && c->enabledInWorld_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }

    const size_t n = ticking_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = ticking_[i]; c && c->started_) c->Update();

    scheduler_.RunFrameWaits();

    for (size_t i = 0; i < ticking_.size() && i < n; ++i)
        if (Component* c = ticking_[i]; c && c->started_) c->LateUpdate();

    for (FrameSystem* s : systems_) s->Render(*this);

    RunDestroys();
    if (loadsInParts_ && NextToReadAhead()) {
        unfinished_ = true;
        return;
    }
    EndFrame();
}

World::PendingOp* World::NextToReadAhead() {
    // A scene whose file is on its way is read once it is in (RunPendingOps holds it till then).
    for (auto& op : pendingOps_)
        if (op->kind == PendingOp::Load && op->readAhead < 2 && !late_files::Coming(SceneFileOf(config_, op->scene)))
            return op.get();
    return nullptr;
}

void World::FinishFrame() {
    if (!unfinished_) return;
    if (PendingOp* op = NextToReadAhead()) {
        // Only reading: what fails here fails again in the build, which reports it in order.
        if (op->readAhead == 0) {
            op->readAhead = 1;
            try {
                op->parsed = ReadSceneFile(SceneFileOf(config_, op->scene));
            } catch (const std::exception&) {
                op->readAhead = 2;
                return;
            }
            std::vector<const ObjectDef*> objects;
            for (auto it = op->parsed->objects.rbegin(); it != op->parsed->objects.rend(); ++it) objects.push_back(&*it);
            while (!objects.empty()) {
                const ObjectDef& o = *objects.back();
                objects.pop_back();
                for (const ComponentDef& c : o.components)
                    if (const ComponentType* type = registry_.Find(c.type); type && type->readAhead) op->parts.push_back({&c, type});
                for (auto it = o.children.rbegin(); it != o.children.rend(); ++it) objects.push_back(&*it);
            }
            std::reverse(op->parts.begin(), op->parts.end());
            if (op->parts.empty()) op->readAhead = 2;
            return;
        }
        PendingOp::Part& part = op->parts.back();
        bool more = false;
        try {
            more = part.type->readAhead(part.component->fields, *this, part.next++);
        } catch (const std::exception&) {
            more = false;
        }
        if (!more) op->parts.pop_back();
        if (op->parts.empty()) op->readAhead = 2;
        return;
    }
    unfinished_ = false;
    EndFrame();
}

void World::EndFrame() {
    RunPendingOps();
    if (tickingHoles_ > 0) {
        std::erase(ticking_, nullptr);
        for (size_t i = 0; i < ticking_.size(); ++i) ticking_[i]->tickSlot_ = static_cast<int>(i);
        tickingHoles_ = 0;
    }
}

}  // namespace tf
