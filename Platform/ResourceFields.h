#pragma once
// Scene fields that name resources, checked when the scene is read: a sprite or animation
// controller that does not exist (or cannot be used) is an error naming the object and the
// field, as a missing sound clip is, not a blank picture found by looking. The folders that
// own a kind of resource check it beside it (an animation controller: Render/AnimatorController.h).
//
//   r.Add<SpriteRenderer>("SpriteRenderer").Custom("sprite", SpriteField(&SpriteRenderer::sprite));
#include <string>

#include "Platform/ComponentFields.h"

namespace tf {

/// Fails (through ctx) unless `path` is empty (no sprite) or names a usable image resource:
/// a regular PNG file within the size limits (ImageHeader.h).
void CheckSpriteResource(const std::string& path, FieldContext& ctx);

/// A string field whose value `check` accepts before it is stored.
template <class C>
ComponentType::FieldSetter CheckedStringField(std::string C::*member, void (*check)(const std::string&, FieldContext&)) {
    return [member, check](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        std::string value;
        FieldReader<std::string>::Read(v, value, ctx);
        check(value, ctx);
        static_cast<C&>(c).*member = std::move(value);
    };
}
template <class C>
ComponentType::FieldSetter SpriteField(std::string C::*member) {
    return CheckedStringField(member, &CheckSpriteResource);
}

}  // namespace tf
