#include "Platform/ComponentRegistry.h"

#include <cstdlib>

#include "Platform/ComponentFields.h"
#include "Platform/Scene.h"
#include "Platform/World.h"

namespace tf {

const ComponentType::Field* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

ComponentType& ComponentRegistry::AddType(std::string name, std::function<std::unique_ptr<Component>()> create) {
    ComponentType& t = types_[name];
    t.name = std::move(name);
    t.create = std::move(create);
    t.fields.clear();
    return t;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

GameObject* FieldContext::Resolve(const std::string& path) const {
    if (path == ".") return &object;
    if (path.rfind("./", 0) == 0) return object.Find(std::string_view(path).substr(2));
    if (path.empty() || path.front() != '/') return nullptr;
    const std::string_view rest = std::string_view(path).substr(1);
    const size_t slash = rest.find('/');
    // Inside a prefab's own tree first: each copy must point into itself, not into an
    // earlier copy already in the world.
    GameObject* root = scene ? scene->FindRoot(rest.substr(0, slash))
                             : (prefab && prefab->name() == rest.substr(0, slash) ? prefab : nullptr);
    if (root) return slash == std::string_view::npos ? root : root->Find(rest.substr(slash + 1));
    return world.FindByPath(path);
}

void FieldReader<Color>::Read(const nlohmann::json& v, Color& out, FieldContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail("expected a colour [r, g, b, a] or \"#rrggbb\"");
    out = {detail::ReadNumber(v[0], ctx), detail::ReadNumber(v[1], ctx), detail::ReadNumber(v[2], ctx),
           v.size() == 4 ? detail::ReadNumber(v[3], ctx) : 1.0f};
}

}  // namespace tf
