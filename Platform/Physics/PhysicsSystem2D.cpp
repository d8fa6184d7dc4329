#include "Platform/Physics/PhysicsSystem2D.h"
// Index:
//   --- records ---        bodies, shapes and trigger pairs as the system keeps them
//   --- bodies ---         making Box2D bodies, taking the component's settings
//   --- shapes ---         attaching shapes to the nearest body, layers
//   --- trigger pairs ---  counting contacts after the step, sending its events
//   --- the step ---       teleports, velocities, Box2D, write-back, events
//   --- drawing ---        positions between the last two steps

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Physics/Collider2D.h"
#include "Platform/Physics/CollisionLayers.h"
#include "Platform/Physics/Physics2DSettings.h"
#include "Platform/Physics/PhysicsShapes.h"
#include "Platform/Physics/Rigidbody2D.h"
#include "Platform/Scene.h"

namespace tf {

// --- records ---

namespace {

struct BodyRec {
    GameObject* owner = nullptr;
    Rigidbody2D* rb = nullptr;  ///< null: the static body of one body-less object's shapes
    b2Body* body = nullptr;
    Vector2 written{};          ///< the object's position when the system last placed or read it
    Vector2 prev{}, curr{};     ///< after the last two steps
    int shapes = 0;
    bool doomed = false;        ///< holds fixtures of shapes that left, to be destroyed before the next step
};

struct ShapeRec {
    Collider2D* shape = nullptr;
    BodyRec* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    std::vector<int> pairs;  ///< indices of its trigger pairs
    bool leaving = false;    ///< its component is being disabled
};

struct PairRec {
    ShapeRec* a = nullptr;
    ShapeRec* b = nullptr;
    int touching = 0;       ///< Box2D contacts between their fixtures now
    bool entered = false;   ///< enter was sent and leave not yet
    bool live = false;
};

// Who hears a pair's events, taken before any hook runs (hooks may change the records).
struct Audience {
    Collider2D* shapeA;
    Collider2D* shapeB;
    GameObject* objA;
    GameObject* ownerA;
    GameObject* objB;
    GameObject* ownerB;
};

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}

const CollisionLayers& DefaultLayers() {
    static const CollisionLayers table;
    return table;
}

}  // namespace

struct PhysicsSystem2D::Impl {
    b2World b2world{b2Vec2(0, 0)};
    World* world = nullptr;
    const CollisionLayers* layers = nullptr;
    std::unordered_map<const Rigidbody2D*, std::unique_ptr<BodyRec>> bodies;    // with a component
    std::unordered_map<const GameObject*, BodyRec*> bodyAt;                     // the same, by object
    std::unordered_map<const GameObject*, std::unique_ptr<BodyRec>> statics;    // body-less shapes
    std::vector<BodyRec*> stepping;                                             // all of them
    std::unordered_map<const Collider2D*, std::unique_ptr<ShapeRec>> shapes;
    std::vector<PairRec> pairs;
    std::vector<int> freePairs;
    std::vector<std::unique_ptr<ShapeRec>> removed;  // kept until the next step: callers may hold them
    std::vector<BodyRec*> doomed;                    // bodies holding fixtures of shapes that left
    std::vector<std::pair<ShapeRec*, ShapeRec*>> later;  // CountContacts: new pairs touching only after the step
    int newFixtures = 0;                             // made since Box2D last paired fixtures up

    Impl() {
        // Room for a floor's worth of trigger contacts, so that steps do not allocate.
        pairs.reserve(256);
        freePairs.reserve(256);
        later.reserve(256);
        b2world.SetAllowSleeping(false);  // a sleeping body would keep stale trigger contacts
    }

    const CollisionLayers& Layers() const { return layers ? *layers : DefaultLayers(); }

    // --- bodies ---

    b2Body* MakeBody(GameObject& owner, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        const Vector2 at = owner.position().xy();
        def.position.Set(at.x, at.y);
        def.fixedRotation = true;
        def.gravityScale = 0;
        def.allowSleep = false;
        return b2world.CreateBody(&def);
    }

    static void ApplyMass(BodyRec& b) {
        if (!b.rb || b.body->GetType() != b2_dynamicBody) return;
        b2MassData m;
        m.mass = b.rb->mass > 0 ? b.rb->mass : 1.0f;
        m.center.SetZero();
        m.I = 0;
        b.body->SetMassData(&m);
    }

    static void ApplySettings(BodyRec& b) {
        const b2BodyType type = ToB2(b.rb->bodyType);
        if (b.body->GetType() != type) b.body->SetType(type);  // drops its contacts; the next step finds them again
        b.body->SetBullet(b.rb->bullet);
        b.body->SetLinearDamping(std::max(0.0f, b.rb->linearDamping));
        ApplyMass(b);
    }

    // Destroys the body with every fixture on it, left shapes' ones too, in one walk of its list.
    void Forget(BodyRec* b) {
        SettleNewFixtures();
        b2world.DestroyBody(b->body);
        std::erase(stepping, b);
        if (b->doomed) std::erase(doomed, b);
    }

    // Box2D finds a fixture to destroy by walking its body's list from the newest, so taking a
    // wall of many shapes off one at a time, oldest first, would cost the square of their number.
    // A shape that leaves only marks its fixtures (no shape of ours: no events, no records);
    // they go at once with their body, or all together before the next step.
    void Doom(BodyRec& b, const std::vector<b2Fixture*>& fixtures) {
        for (b2Fixture* f : fixtures) f->GetUserData().pointer = 0;
        if (!fixtures.empty() && !b.doomed) {
            b.doomed = true;
            doomed.push_back(&b);
        }
    }

    // Box2D keeps each fixture added since it last paired fixtures up in a list that every
    // fixture destroyed is looked up in: a floor unloaded before its first step (SIGTERM during
    // the load) would take the square of its walls. Past a few dozen, a step of no time pairs
    // them up and empties that list, as the next step would; it updates contacts where the
    // bodies stand but moves nothing (no solver, no time of impact, no forces: the bodies
    // carry none) and sends no events (the next step's own pass tells those).
    static constexpr int kSettleFrom = 64;
    void SettleNewFixtures() {
        if (newFixtures < kSettleFrom) return;
        b2world.Step(0, 0, 0);
        newFixtures = 0;
    }

    void DestroyDoomed() {
        if (!doomed.empty()) SettleNewFixtures();
        for (BodyRec* b : doomed) {
            // In list order: each doomed fixture is then found behind only the live ones before it.
            for (b2Fixture* f = b->body->GetFixtureList(); f;) {
                b2Fixture* next = f->GetNext();
                if (f->GetUserData().pointer == 0) b->body->DestroyFixture(f);
                f = next;
            }
            ApplyMass(*b);  // Box2D worked the mass out again from what is left
            b->doomed = false;
        }
        doomed.clear();
    }

    BodyRec& StaticFor(GameObject& object) {
        auto& slot = statics[&object];
        if (!slot) {
            slot = std::make_unique<BodyRec>();
            slot->owner = &object;
            slot->body = MakeBody(object, b2_staticBody);
            slot->written = slot->prev = slot->curr = object.position().xy();
            stepping.push_back(slot.get());
        }
        return *slot;
    }

    // --- shapes ---

    BodyRec* BodyAbove(const GameObject& object) const {
        for (const GameObject* o = &object; o; o = o->parent())
            if (const auto it = bodyAt.find(o); it != bodyAt.end()) return it->second;
        return nullptr;
    }

    b2Filter FilterOf(const Collider2D& shape) const {
        const CollisionLayers& t = Layers();
        int layer = t.IndexOf(shape.layer);
        if (layer < 0) {
            // Scene files are checked when read; this is a layer set by code, or a shape that
            // joined before the persistent scene's table did (it is filtered again then).
            if (layers) Log::Error(shape.gameObject().Path() + ": unknown collision layer \"" + shape.layer + "\"");
            layer = 0;
        }
        b2Filter f;
        f.categoryBits = CollisionLayers::CategoryOf(layer);
        f.maskBits = t.MaskOf(layer);
        return f;
    }

    void Attach(ShapeRec& r) {
        GameObject& object = r.shape->gameObject();
        BodyRec* b = BodyAbove(object);
        if (!b) b = &StaticFor(object);
        r.body = b;
        ++b->shapes;
        FixtureSetup setup;
        setup.origin = object.position().xy() - b->owner->position().xy();
        const Vector3 s = object.lossyScale();
        setup.scale = {s.x, s.y};
        setup.filter = FilterOf(*r.shape);
        setup.user = reinterpret_cast<uintptr_t>(&r);
        CreateFixtures(*b->body, *r.shape, setup, r.fixtures);
        newFixtures += static_cast<int>(r.fixtures.size());
        ApplyMass(*b);
    }

    // Leaves every pair of `r` (events to both sides) and takes its fixtures off its body.
    void Detach(ShapeRec& r) {
        LeaveAll(r);
        if (!r.body) return;
        BodyRec* b = r.body;
        r.body = nullptr;
        Doom(*b, r.fixtures);  // its contacts end with them, unheard
        r.fixtures.clear();
        --b->shapes;
        if (!b->rb && b->shapes == 0) {
            Forget(b);
            statics.erase(b->owner);
        } else {
            ApplyMass(*b);
        }
    }

    // Shapes whose nearest body is no longer the one they sit on move to the right one.
    void Reattach() {
        std::vector<ShapeRec*> moving;
        for (auto& [shape, r] : shapes) {
            const GameObject& object = r->shape->gameObject();
            if (r->leaving || !object.activeInHierarchy()) continue;
            const BodyRec* want = BodyAbove(object);
            const bool right = want ? r->body == want : (r->body && !r->body->rb && r->body->owner == &object);
            if (!right) moving.push_back(r.get());
        }
        for (ShapeRec* r : moving) {
            Detach(*r);  // leave hooks may disable it: records of removed shapes live until the next step
            if (!r->leaving && r->shape->enabledInWorld() && r->shape->gameObject().activeInHierarchy()) Attach(*r);
        }
    }

    // --- trigger pairs ---

    int FindPair(const ShapeRec* a, const ShapeRec* b) const {
        for (const int i : a->pairs) {
            const PairRec& p = pairs[static_cast<size_t>(i)];
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return i;
        }
        return -1;
    }

    /// Null for a fixture of a shape that has left (Doom).
    static ShapeRec* ShapeOf(b2Fixture* f) { return reinterpret_cast<ShapeRec*>(f->GetUserData().pointer); }

    // The two shapes of a trigger contact (a sensor on either side), or nulls: solid against
    // solid, parts of one shape, or a fixture of a shape that has left (Doom).
    static std::pair<ShapeRec*, ShapeRec*> TriggerSides(b2Contact& c) {
        b2Fixture* fa = c.GetFixtureA();
        b2Fixture* fb = c.GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return {nullptr, nullptr};
        ShapeRec* a = ShapeOf(fa);
        ShapeRec* b = ShapeOf(fb);
        if (a == b || !a || !b) return {nullptr, nullptr};
        return {a, b};
    }

    /// The pair of `a` and `b`, made if they have none.
    int PairOf(ShapeRec* a, ShapeRec* b) {
        int i = FindPair(a, b);
        if (i >= 0) return i;
        if (freePairs.empty()) {
            i = static_cast<int>(pairs.size());
            pairs.emplace_back();
            freePairs.reserve(pairs.capacity());  // freeing never allocates
        } else {
            i = freePairs.back();
            freePairs.pop_back();
        }
        pairs[static_cast<size_t>(i)] = PairRec{a, b, 0, false, true};
        a->pairs.push_back(i);
        b->pairs.push_back(i);
        return i;
    }

    // Whether a trigger contact's shapes overlap where the bodies stand now: Box2D's own test
    // for sensors. Box2D leaves a contact alone while neither body can move, and so does this.
    static bool OverlapsNow(const b2Contact& c) {
        const b2Fixture* fa = c.GetFixtureA();
        const b2Fixture* fb = c.GetFixtureB();
        const b2Body* ba = fa->GetBody();
        const b2Body* bb = fb->GetBody();
        const bool moves = (ba->IsAwake() && ba->GetType() != b2_staticBody) || (bb->IsAwake() && bb->GetType() != b2_staticBody);
        if (!moves) return c.IsTouching();
        // Each fixture's box holds its shape where the step left it; boxes further apart than
        // Box2D's own tolerance (10 epsilon) and any rounding of it are apart for its test too.
        b2AABB near = fa->GetAABB(c.GetChildIndexA());
        near.lowerBound -= b2Vec2(b2_linearSlop, b2_linearSlop);
        near.upperBound += b2Vec2(b2_linearSlop, b2_linearSlop);
        if (!b2TestOverlap(near, fb->GetAABB(c.GetChildIndexB()))) return false;
        return b2TestOverlap(fa->GetShape(), c.GetChildIndexA(), fb->GetShape(), c.GetChildIndexB(), ba->GetTransform(),
                             bb->GetTransform());
    }

    // Counts each pair's touching contacts where the step left the bodies. Box2D updates its
    // contacts once, at the start of its step, from where the bodies stood then; the shapes
    // are tested again here rather than running its whole collision pass a second time.
    // New pairs are numbered (and so heard) in the order Box2D would meet them: first those
    // it found touching at the start of the step, then those touching only after it, each
    // in its contact list's order. Box2D tests sensors only in that pass at the start, so a
    // trigger contact's touching flag still tells the start of the step. Contacts it made
    // during the step (bodies that moved into reach) are in the list too, not touching to it
    // yet; any it dropped were apart.
    void CountContacts() {
        for (PairRec& p : pairs) p.touching = 0;
        later.clear();
        for (b2Contact* c = b2world.GetContactList(); c; c = c->GetNext()) {
            const auto [a, b] = TriggerSides(*c);
            if (!a) continue;
            int i = FindPair(a, b);
            if (i < 0 && c->IsTouching()) i = PairOf(a, b);
            if (!OverlapsNow(*c)) continue;
            if (i < 0) later.push_back({a, b});  // numbered after every pair touching at the start
            else ++pairs[static_cast<size_t>(i)].touching;
        }
        for (const auto& [a, b] : later) ++pairs[static_cast<size_t>(PairOf(a, b))].touching;
    }

    void FreePair(int i) {
        PairRec& p = pairs[static_cast<size_t>(i)];
        std::erase(p.a->pairs, i);
        std::erase(p.b->pairs, i);
        p = PairRec{};
        freePairs.push_back(i);
    }

    static Audience AudienceOf(const PairRec& p) {
        return {p.a->shape, p.b->shape, &p.a->shape->gameObject(), p.a->body->owner,
                &p.b->shape->gameObject(), p.b->body->owner};
    }

    // Sends `phase` to both sides; with `checked`, stops as soon as either shape is gone.
    void Send(TriggerPhase phase, const Audience& w, bool checked, int pair = -1) {
        auto ok = [&] {
            if (!checked) return true;
            if (pair >= 0 && !pairs[static_cast<size_t>(pair)].live) return false;
            return w.shapeA->enabledInWorld() && w.shapeB->enabledInWorld();
        };
        if (!ok()) return;
        world->SendTrigger(TriggerKey{}, phase, *w.objA, *w.ownerB);
        if (w.ownerA != w.objA && ok()) world->SendTrigger(TriggerKey{}, phase, *w.ownerA, *w.ownerB);
        if (ok()) world->SendTrigger(TriggerKey{}, phase, *w.objB, *w.ownerA);
        if (w.ownerB != w.objB && ok()) world->SendTrigger(TriggerKey{}, phase, *w.ownerB, *w.ownerA);
    }

    void LeaveAll(ShapeRec& r) {
        // One pair at a time, each forgotten before its hooks run: a hook may end more pairs.
        while (!r.pairs.empty()) {
            const int i = r.pairs.back();
            const PairRec p = pairs[static_cast<size_t>(i)];
            const Audience w = AudienceOf(p);
            FreePair(i);
            if (p.entered && world) Send(TriggerPhase::Exit, w, false);
        }
    }

    void SendStepEvents() {
        // Hooks may end pairs (leave sent at once) but never begin one: that only happens
        // inside the Box2D step, so the list does not grow while it is walked.
        const size_t n = pairs.size();
        for (size_t i = 0; i < n; ++i) {
            PairRec& p = pairs[i];
            if (!p.live || p.touching > 0) continue;
            const bool entered = p.entered;
            const Audience w = AudienceOf(p);
            FreePair(static_cast<int>(i));
            if (entered) Send(TriggerPhase::Exit, w, true);
        }
        for (size_t i = 0; i < n; ++i) {
            PairRec& p = pairs[i];
            if (!p.live || p.touching == 0 || p.entered) continue;
            p.entered = true;
            Send(TriggerPhase::Enter, AudienceOf(p), true, static_cast<int>(i));
        }
        for (size_t i = 0; i < n; ++i) {
            const PairRec& p = pairs[i];
            if (p.live && p.touching > 0 && p.entered) Send(TriggerPhase::Stay, AudienceOf(p), true, static_cast<int>(i));
        }
    }
};

// --- bodies ---

PhysicsSystem2D::PhysicsSystem2D() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem2D::~PhysicsSystem2D() = default;

void PhysicsSystem2D::Install(World& world) {
    impl_->world = &world;
    world.AddSystem(*this);
    world.ProvideService<PhysicsSystem2D>(this);
    world.ProvideService<DrawPositions>(this);
    // Members already enabled join now: the table first, bodies before their shapes.
    std::vector<GameObject*> objects;
    std::vector<GameObject*> stack;
    for (const auto& scene : world.scenes())
        for (const auto& root : scene->roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        for (const auto& c : o->children()) stack.push_back(c.get());
    }
    for (GameObject* o : objects)
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Physics2DSettings*>(c.get()); s && s->enabledInWorld()) SetLayers(PhysicsMemberKey{}, &s->layers);
    for (GameObject* o : objects)
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Rigidbody2D*>(c.get()); b && b->enabledInWorld()) AddBody(PhysicsMemberKey{}, *b);
    for (GameObject* o : objects)
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Collider2D*>(c.get()); s && s->enabledInWorld()) AddCollider(PhysicsMemberKey{}, *s);
}

void PhysicsSystem2D::AddBody(PhysicsMemberKey, Rigidbody2D& rb) {
    Impl& m = *impl_;
    if (m.bodies.contains(&rb)) return;
    GameObject& owner = rb.gameObject();
    if (m.bodyAt.contains(&owner)) return;  // the first body of an object counts
    auto rec = std::make_unique<BodyRec>();
    rec->owner = &owner;
    rec->rb = &rb;
    rec->body = m.MakeBody(owner, ToB2(rb.bodyType));
    rec->written = rec->prev = rec->curr = owner.position().xy();
    Impl::ApplySettings(*rec);
    m.bodyAt[&owner] = rec.get();
    m.stepping.push_back(rec.get());
    m.bodies[&rb] = std::move(rec);
    m.Reattach();
}

void PhysicsSystem2D::RemoveBody(PhysicsMemberKey, Rigidbody2D& rb) {
    Impl& m = *impl_;
    const auto it = m.bodies.find(&rb);
    if (it == m.bodies.end()) return;
    BodyRec* b = it->second.get();
    m.bodyAt.erase(b->owner);
    std::vector<ShapeRec*> carried;
    for (auto& [shape, r] : m.shapes)
        if (r->body == b) carried.push_back(r.get());
    for (ShapeRec* r : carried) m.Detach(*r);
    m.Forget(b);
    m.bodies.erase(it);
    m.Reattach();  // shapes still active fall back to a higher body or stand static
}

void PhysicsSystem2D::RefreshBody(PhysicsMemberKey, Rigidbody2D& rb) {
    if (const auto it = impl_->bodies.find(&rb); it != impl_->bodies.end()) Impl::ApplySettings(*it->second);
}

// --- shapes ---

void PhysicsSystem2D::AddCollider(PhysicsMemberKey, Collider2D& shape) {
    Impl& m = *impl_;
    auto& slot = m.shapes[&shape];
    if (slot) return;
    slot = std::make_unique<ShapeRec>();
    slot->shape = &shape;
    slot->pairs.reserve(8);
    m.Attach(*slot);
}

void PhysicsSystem2D::RemoveCollider(PhysicsMemberKey, Collider2D& shape) {
    Impl& m = *impl_;
    const auto it = m.shapes.find(&shape);
    if (it == m.shapes.end()) return;
    ShapeRec* r = it->second.get();
    r->leaving = true;
    m.removed.push_back(std::move(it->second));
    m.shapes.erase(it);
    m.Detach(*r);
}

void PhysicsSystem2D::SetLayers(PhysicsMemberKey, const CollisionLayers* layers) {
    Impl& m = *impl_;
    m.layers = layers;
    for (auto& [shape, r] : m.shapes) {
        const b2Filter f = m.FilterOf(*shape);
        for (b2Fixture* fixture : r->fixtures) fixture->SetFilterData(f);
    }
}

const CollisionLayers* PhysicsSystem2D::layers() const { return impl_->layers; }

int PhysicsSystem2D::bodyCount() const { return impl_->b2world.GetBodyCount(); }

int PhysicsSystem2D::fixtureCount(const Collider2D& shape) const {
    const auto it = impl_->shapes.find(&shape);
    return it == impl_->shapes.end() ? 0 : static_cast<int>(it->second->fixtures.size());
}

bool PhysicsSystem2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const auto ia = impl_->shapes.find(&a);
    const auto ib = impl_->shapes.find(&b);
    if (ia == impl_->shapes.end() || ib == impl_->shapes.end()) return false;
    const int i = impl_->FindPair(ia->second.get(), ib->second.get());
    return i >= 0 && impl_->pairs[static_cast<size_t>(i)].entered;
}

// --- the step ---

void PhysicsSystem2D::PhysicsStep(World& world, float seconds) {
    Impl& m = *impl_;
    m.world = &world;
    m.DestroyDoomed();
    m.removed.clear();
    for (BodyRec* b : m.stepping) {
        // Moved by code since the last step: the body goes along, and is not smoothed.
        const Vector2 at = b->owner->position().xy();
        if (at != b->written) {
            b->body->SetTransform(b2Vec2(at.x, at.y), 0);
            b->written = b->curr = at;
        }
        b->prev = b->curr;
        if (!b->rb) continue;
        if (b->body->GetType() != ToB2(b->rb->bodyType)) Impl::ApplySettings(*b);  // kind set by plain assignment
        if (b->body->GetType() != b2_staticBody) b->body->SetLinearVelocity(b2Vec2(b->rb->velocity.x, b->rb->velocity.y));
    }

    m.b2world.Step(seconds, 8, 3);
    m.newFixtures = 0;
    m.CountContacts();  // where the step left the bodies, so that this step's events tell that

    for (BodyRec* b : m.stepping) {
        if (!b->rb || b->body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = b->body->GetPosition();
        const b2Vec2 v = b->body->GetLinearVelocity();
        b->rb->velocity = {v.x, v.y};
        const float z = b->owner->position().z;
        b->owner->SetPosition({p.x, p.y, z});
        b->written = b->curr = b->owner->position().xy();
    }

    m.SendStepEvents();
}

// --- drawing ---

Vector3 PhysicsSystem2D::DrawPosition(const GameObject& object) const {
    const Impl& m = *impl_;
    const Vector3 at = object.position();
    const BodyRec* b = m.BodyAbove(object);
    if (!b || !m.world || b->owner->position().xy() != b->written) return at;
    const float t = m.world->time().fixedStepFraction;
    const Vector2 shift = (b->curr - b->prev) * (t - 1);  // from where the last step left it
    return {at.x + shift.x, at.y + shift.y, at.z};
}

}  // namespace tf
