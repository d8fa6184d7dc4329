/*
 * Turns the JSON values of a scene file into typed component members. Add<T> registers a type and
 * returns a Builder, and its Field wraps a member pointer in a setter stored with the type. When a
 * setter runs, the member's C++ type selects the FieldReader, which checks the JSON and then
 * writes the member or throws through FieldContext::Fail. Pointer fields only queue their lookup
 * in ctx.deferred, so a component must stay at its address until that queue has run.
 */
#pragma once
// Reading scene-file values into component fields. Included only where types are registered:
//
//   registry.Add<Settings>("Settings")
//       .Field("ranTime", &Settings::ranTime)
//       .Field("time_BoxWait", &Settings::time_BoxWait);
//
// Supported field types: bool, int, float, std::string, Vector2, Vector3, Color, enums with
// EnumNames, std::vector and std::array of those, GameObject*, and pointers to components
// (a path string; the component is the first of that type on the object).
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Component.h"
#include "Platform/ComponentRegistry.h"
#include "Platform/EnumNames.h"
#include "Platform/GameObject.h"
#include "Platform/Math.h"

namespace tf {

// Declared without a body, so a member of an unsupported type fails to compile at its Field call
// rather than at load. The second parameter gives enable_if a place in the specializations below.
template <class T, class = void>
struct FieldReader;

namespace detail {
// The library says "number" for whole and fractional values alike, so 2.5 in an int field reports
// "expected an integer, found number".
inline const char* JsonKind(const nlohmann::json& v) { return v.type_name(); }
// Numbers are checked against the type they land in: a value a float cannot hold would be
// infinity, and an integer beyond int's range would wrap.
inline float ReadNumber(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKind(v));
    const double d = v.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. 1e39 fits
    // a double but not a float, and stops here.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        ctx.Fail(v.dump() + " is out of range: expected a number from -3.4e38 to 3.4e38");
    return static_cast<float>(d);
}
inline int ReadInt(const nlohmann::json& v, FieldContext& ctx) {
    // Goes by how the number is stored, not by its value: 3 passes, 3.0 is a float and is refused.
    if (!v.is_number_integer()) ctx.Fail(std::string("expected an integer, found ") + JsonKind(v));
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // The library stores unsigned numbers apart from signed ones. Each is compared in its own
    // type: 18446744073709551615 read as int64 would become -1 and pass.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                             : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
    if (!fits)
        ctx.Fail(v.dump() + " is out of range: expected a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
    // Within int's range by now, so neither conversion can change the value.
    return static_cast<int>(v.get<std::int64_t>());
}
template <class E, class = void>
struct HasEnumNames : std::false_type {};
// Chosen only when EnumNames<E>::names is a valid expression; otherwise the false default above
// applies.
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};
}  // namespace detail

template <>
struct FieldReader<bool> {
    static void Read(const nlohmann::json& v, bool& out, FieldContext& ctx) {
        if (!v.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + detail::JsonKind(v));
        out = v.get<bool>();
    }
};
template <>
struct FieldReader<int> {
    static void Read(const nlohmann::json& v, int& out, FieldContext& ctx) {
        out = detail::ReadInt(v, ctx);
    }
};
template <>
struct FieldReader<float> {
    static void Read(const nlohmann::json& v, float& out, FieldContext& ctx) { out = detail::ReadNumber(v, ctx); }
};
template <>
struct FieldReader<std::string> {
    static void Read(const nlohmann::json& v, std::string& out, FieldContext& ctx) {
        if (!v.is_string()) ctx.Fail(std::string("expected a string, found ") + detail::JsonKind(v));
        out = v.get<std::string>();
    }
};
template <>
struct FieldReader<Vector2> {
    static void Read(const nlohmann::json& v, Vector2& out, FieldContext& ctx) {
        if (!v.is_array() || v.size() != 2) ctx.Fail("expected [x, y]");
        // Both numbers are read before the assignment, so a bad one throws with `out` unchanged.
        out = {detail::ReadNumber(v[0], ctx), detail::ReadNumber(v[1], ctx)};
    }
};
template <>
struct FieldReader<Vector3> {
    static void Read(const nlohmann::json& v, Vector3& out, FieldContext& ctx) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3)) ctx.Fail("expected [x, y, z]");
        // With two numbers z is set to 0, not left at the member's default: [3, 4] gives (3, 4, 0)
        // even where the default z was -10.
        out = {detail::ReadNumber(v[0], ctx), detail::ReadNumber(v[1], ctx),
               v.size() == 3 ? detail::ReadNumber(v[2], ctx) : 0.0f};
    }
};
/// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldReader<Color> {
    static void Read(const nlohmann::json& v, Color& out, FieldContext& ctx);
};
template <class E>
struct FieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& v, E& out, FieldContext& ctx) {
        // Stops the build with a readable message, ahead of the errors that the uses of EnumNames
        // below would give.
        static_assert(detail::HasEnumNames<E>::value, "enum fields need EnumNames<E>");
        if (!v.is_string()) ctx.Fail("expected an enumeration name");
        const auto e = EnumFromName<E>(v.get<std::string>());
        if (!e) {
            std::string names;
            for (auto n : EnumNames<E>::names) names += (names.empty() ? "" : ", ") + std::string(n);
            ctx.Fail("unknown value \"" + v.get<std::string>() + "\" (one of: " + names + ")");
        }
        out = *e;
    }
};
template <class T>
struct FieldReader<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& out, FieldContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list");
        // Replaces the defaults rather than adding to them. The full size is set before any
        // element is read because pointer elements queue a reference to out[i], which a later
        // growth of the vector would leave dangling.
        out.assign(v.size(), T{});
        for (size_t i = 0; i < v.size(); ++i) FieldReader<T>::Read(v[i], out[i], ctx);
    }
};
template <class T, size_t N>
struct FieldReader<std::array<T, N>> {
    static void Read(const nlohmann::json& v, std::array<T, N>& out, FieldContext& ctx) {
        // The length must match exactly; a shorter list does not keep defaults for the rest.
        if (!v.is_array() || v.size() != N) ctx.Fail("expected a list of " + std::to_string(N));
        for (size_t i = 0; i < N; ++i) FieldReader<T>::Read(v[i], out[i], ctx);
    }
};
/// References resolve after every object of the file exists, so they may point forward.
template <class T>
struct FieldReader<T*, std::enable_if_t<std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& v, T*& out, FieldContext& ctx) {
        // Null is the way to write "no reference". An empty string is a path like any other:
        // Resolve finds nothing for it and the load fails.
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) ctx.Fail("expected a path to an object");
        // Runs after this call has returned, so the path and ctx are copied, which keeps `where`
        // for the error message. `out` and the references inside ctx still point at the originals,
        // which must outlive the queue.
        ctx.deferred.push_back([&out, path = v.get<std::string>(), ctx]() mutable {
            GameObject* target = ctx.Resolve(path);
            if (!target) ctx.Fail("no object at \"" + path + "\"");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target;
            } else {
                out = target->GetComponent<T>();
                if (!out) ctx.Fail("the object at \"" + path + "\" has no such component");
            }
        });
    }
};

template <class T>
class ComponentRegistry::Builder {
public:
    // Holds a reference to the registry's own entry, so each call below changes the registered
    // type directly.
    explicit Builder(ComponentType& type) : type_(type) {}
    template <class Owner, class V>
    Builder& Field(std::string name, V Owner::*member) {
        // Owner is deduced apart from T, because a pointer to an inherited member has the base
        // class as its owner. The static_cast is unchecked: run the setter only on a component
        // that is a T, such as one made by this type's `create`.
        type_.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    FieldReader<V>::Read(v, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }
    /// A field with its own reader, for values that need more than a plain assignment.
    Builder& Custom(std::string name, ComponentType::FieldSetter set) {
        type_.fields.push_back({std::move(name), std::move(set)});
        return *this;
    }
    /// Marks the type single-instance (see ComponentType::singleInstance).
    Builder& SingleInstance() {
        type_.singleInstance = true;
        return *this;
    }
    /// Sets the type's read-ahead (see ComponentType::readAhead).
    Builder& ReadAhead(std::function<bool(const nlohmann::json& fields, World&, int part)> read) {
        type_.readAhead = std::move(read);
        return *this;
    }

private:
    ComponentType& type_;
};

template <class T>
ComponentRegistry::Builder<T> ComponentRegistry::Add(std::string name) {
    // Throws when the name is taken, before the existing entry is touched.
    ComponentType& type = AddType(std::move(name), [] { return std::make_unique<T>(); });
    // A dynamic_cast, so a component of a class derived from T counts as a T as well.
    type.isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    type.cppType = &typeid(T);
    return Builder<T>(type);
}

}  // namespace tf
