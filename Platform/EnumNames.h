#pragma once
// Text names of enumerations. The game specialises EnumNames<E> with its declared names, in
// declaration order; scene files name enum values by these texts.
#include <array>
#include <optional>
#include <string_view>

namespace tf {

template <class E>
struct EnumNames;  // static constexpr std::array<std::string_view, N> names{...};

template <class E>
constexpr int EnumCount() {
    return static_cast<int>(EnumNames<E>::names.size());
}

/// The declared name of `value`, or "" for a value outside the declaration.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto i = static_cast<int>(value);
    return i >= 0 && i < EnumCount<E>() ? EnumNames<E>::names[static_cast<size_t>(i)] : std::string_view{};
}

/// For scene loading only: the value whose name is `name`.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (int i = 0; i < EnumCount<E>(); ++i)
        if (EnumNames<E>::names[static_cast<size_t>(i)] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace tf
