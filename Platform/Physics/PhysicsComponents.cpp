/*
 * Binds the fields of the 2D physics components to their names in scene and prefab files, and
 * refuses values that break a component's rules. Plain fields go straight to a member; the others
 * pass through a function that reads the JSON value, checks it and reports problems through the
 * field context. Rules that depend on other parts of the file are queued in the context's deferred
 * list. The queued layer checks look for a layer table in the file being read first, then in the
 * loaded scenes.
 */
#include "Platform/Physics/PhysicsComponents.h"

#include "Platform/ComponentFields.h"
#include "Platform/Physics/BoxCollider2D.h"
#include "Platform/Physics/CircleCollider2D.h"
#include "Platform/Physics/ConvexParts.h"
#include "Platform/Physics/EdgeCollider2D.h"
#include "Platform/Physics/Physics2DSettings.h"
#include "Platform/Physics/PolygonCollider2D.h"
#include "Platform/Physics/Rigidbody2D.h"
#include "Platform/Scene.h"
#include "Platform/World.h"

namespace tf {
namespace {

using Json = nlohmann::json;

// Reads a value into a fresh T, so a custom field can check it before the component changes. T
// needs a default constructor, since the reader fills in an existing object.
template <class T>
T Read(const Json& v, FieldContext& ctx) {
    T out{};
    FieldReader<T>::Read(v, out, ctx);
    return out;
}

// --- the layer table a file is checked against ---

Physics2DSettings* SettingsBelow(GameObject& root) { return root.GetComponentInChildren<Physics2DSettings>(true); }

// The table of the first Physics2DSettings in the file being read, else in the loaded scenes.
const CollisionLayers& LayersFor(const FieldContext& ctx) {
    // Static because it is returned by reference and has to outlive the call. It knows only
    // "Default", so without a settings component every other layer name is refused.
    static const CollisionLayers defaults;
    // The search order decides which table wins: a file that brings its own settings is checked
    // against those, even when a loaded scene has some too.
    if (ctx.prefab)
        if (auto* s = SettingsBelow(*ctx.prefab)) return s->layers;
    if (ctx.scene)
        for (const auto& root : ctx.scene->roots())
            if (auto* s = SettingsBelow(*root)) return s->layers;
    for (const auto& scene : ctx.world.scenes())
        if (scene->isLoaded())
            for (const auto& root : scene->roots())
                if (auto* s = SettingsBelow(*root)) return s->layers;
    return defaults;
}

// The kind of the nearest body at the shape's object or above, Static without one.
RigidbodyType2D BodyTypeAbove(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* rb = o->GetComponent<Rigidbody2D>()) return rb->bodyType;
    return RigidbodyType2D::Static;
}

// Contacts need a dynamic body on one side: a trigger area that never moves must meet a layer
// where dynamic bodies may be, or it never reports anything.
void CheckTriggerCanReport(const Collider2D& shape, const FieldContext& ctx) {
    const CollisionLayers& t = LayersFor(ctx);
    const int layer = t.IndexOf(shape.layer);
    // An unknown name gives -1, which MaskOf would turn into a huge array index, so this test has
    // to come first.
    if (layer < 0) return;  // reported by the layer field
    const uint16_t mask = t.MaskOf(layer);
    if (mask == 0) ctx.Fail("a trigger on layer \"" + shape.layer + "\", which meets no layer, can never report a contact");
    const RigidbodyType2D kind = BodyTypeAbove(ctx.object);
    // A dynamic body supplies the moving side itself, so only the other kinds depend on the layers
    // they meet. Example: a static trigger with mask 5 (layers 0 and 2), where only layer 1 (bit
    // value 2) may hold dynamic bodies, gives 5 & 2 = 0 and is refused.
    if (kind != RigidbodyType2D::Dynamic && (mask & t.dynamicLayers()) == 0)
        ctx.Fail("a trigger on a " + std::string(EnumName(kind)) + " body on layer \"" + shape.layer +
                 "\" meets only layers without dynamic bodies, so it can never report a contact");
}

// Shape fields every collider has. The checks that need the whole file run after it is read.
template <class C>
ComponentRegistry::Builder<C>& ShapeFields(ComponentRegistry::Builder<C>& b) {
    return b.Field("offset", &C::offset)
        .Custom("isTrigger",
                [](Component& c, const Json& v, FieldContext& ctx) {
                    auto& shape = static_cast<Collider2D&>(c);
                    shape.isTrigger = Read<bool>(v, ctx);
                    // The layer, the body and the settings may all be read after this field. The
                    // shape is captured by reference so the check sees its final layer, and it
                    // must not move before then; the context is copied because the parameter may
                    // be gone by that time.
                    if (shape.isTrigger) ctx.deferred.push_back([&shape, ctx] { CheckTriggerCanReport(shape, ctx); });
                })
        .Custom("layer", [](Component& c, const Json& v, FieldContext& ctx) {
            auto& shape = static_cast<Collider2D&>(c);
            shape.layer = Read<std::string>(v, ctx);
            ctx.deferred.push_back([&shape, ctx] {
                const CollisionLayers& t = LayersFor(ctx);
                if (t.IndexOf(shape.layer) < 0)
                    ctx.Fail("unknown layer \"" + shape.layer + "\" (one of: " + t.ListNames() + ")");
            });
        });
}

// --- the layer table ---

CollisionLayers::LayerDef ReadLayer(const Json& v, FieldContext& ctx) {
    if (!v.is_object()) ctx.Fail("each layer is an object {\"name\", \"ignore\", \"dynamic\"}");
    CollisionLayers::LayerDef d;
    // Keys left out keep the LayerDef defaults: nothing ignored, dynamic bodies allowed. Refusing
    // unknown keys stops a misspelt "ignore" from silently leaving two layers meeting.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "name") d.name = Read<std::string>(*it, ctx);
        else if (it.key() == "ignore") d.ignore = Read<std::vector<std::string>>(*it, ctx);
        else if (it.key() == "dynamic") d.dynamic = Read<bool>(*it, ctx);
        else ctx.Fail("unknown key \"" + it.key() + "\" in a layer");
    }
    return d;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& r) {
    r.Add<Rigidbody2D>("Rigidbody2D")
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("bullet", &Rigidbody2D::bullet)
        .Custom("mass",
                [](Component& c, const Json& v, FieldContext& ctx) {
                    const float m = Read<float>(v, ctx);
                    // Written as !(m > 0) rather than m <= 0 so that NaN, for which both
                    // comparisons are false, is refused too. The damping, size and radius checks
                    // use the same form.
                    if (!(m > 0)) ctx.Fail("the mass must be greater than 0");
                    static_cast<Rigidbody2D&>(c).mass = m;
                })
        .Custom("linearDamping", [](Component& c, const Json& v, FieldContext& ctx) {
            const float d = Read<float>(v, ctx);
            if (!(d >= 0)) ctx.Fail("the damping must not be negative");
            static_cast<Rigidbody2D&>(c).linearDamping = d;
        });

    auto box = r.Add<BoxCollider2D>("BoxCollider2D");
    ShapeFields(box).Custom("size", [](Component& c, const Json& v, FieldContext& ctx) {
        const Vector2 size = Read<Vector2>(v, ctx);
        if (!(size.x > 0 && size.y > 0)) ctx.Fail("a box needs a width and a height greater than 0");
        static_cast<BoxCollider2D&>(c).size = size;
    });

    auto circle = r.Add<CircleCollider2D>("CircleCollider2D");
    ShapeFields(circle).Custom("radius", [](Component& c, const Json& v, FieldContext& ctx) {
        const float radius = Read<float>(v, ctx);
        if (!(radius > 0)) ctx.Fail("a circle needs a radius greater than 0");
        static_cast<CircleCollider2D&>(c).radius = radius;
    });

    auto polygon = r.Add<PolygonCollider2D>("PolygonCollider2D");
    ShapeFields(polygon).Custom("points", [](Component& c, const Json& v, FieldContext& ctx) {
        auto& polygon = static_cast<PolygonCollider2D&>(c);
        // Stored before the check, because Split takes no argument and works on the component's
        // own points.
        polygon.points = Read<std::vector<Vector2>>(v, ctx);
        if (const std::string& problem = polygon.Split().problem; !problem.empty()) ctx.Fail(problem);
    });

    auto edge = r.Add<EdgeCollider2D>("EdgeCollider2D");
    ShapeFields(edge)
        .Field("loop", &EdgeCollider2D::loop)
        .Custom("points", [](Component& c, const Json& v, FieldContext& ctx) {
            auto& line = static_cast<EdgeCollider2D&>(c);
            line.points = Read<std::vector<Vector2>>(v, ctx);
            if (line.points.size() < 2)
                ctx.Fail("a line needs at least 2 points, found " + std::to_string(line.points.size()));
            // Squared lengths are compared, with a limit of 0.01 * 0.01 = 0.0001: a step of
            // (0.006, 0.006) gives 0.000072 and is refused, one of (0.008, 0.008) gives 0.000128
            // and passes.
            for (size_t i = 0; i + 1 < line.points.size(); ++i)
                if ((line.points[i + 1] - line.points[i]).SqrMagnitude() < kMinCornerDistance * kMinCornerDistance)
                    ctx.Fail("point " + std::to_string(i) + " and point " + std::to_string(i + 1) + " are at the same place");
            // `loop` may come after this field.
            ctx.deferred.push_back([&line, ctx] {
                // With two points, the closing segment would only retrace the first one.
                if (line.loop && line.points.size() < 3)
                    ctx.Fail("a loop needs at least 3 points, found " + std::to_string(line.points.size()));
            });
        });

    r.Add<Physics2DSettings>("Physics2DSettings").Custom("layers", [](Component& c, const Json& v, FieldContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list of layers");
        std::vector<CollisionLayers::LayerDef> defs;
        for (const Json& layer : v) defs.push_back(ReadLayer(layer, ctx));
        auto [table, problem] = CollisionLayers::Build(defs);
        // This relies on Fail not returning, since the next line dereferences the table. The
        // component keeps its old table until a complete new one exists.
        if (!table) ctx.Fail(problem);
        static_cast<Physics2DSettings&>(c).layers = std::move(*table);
    });
}

}  // namespace tf
