#pragma once
// nrbf::Result<T>: a decoded value or the reason there is none.

#include <string>
#include <utility>
#include <variant>

namespace nrbf {

/// Why a stream could not be decoded, in words fit for a log line.
struct Error {
    std::string message;
};

/// Holds either a T or an Error. value() on an Error, or error() on a value,
/// throws std::bad_variant_access.
template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    /// True when a value is held.
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }

    /// The failure's message (only when !ok()).
    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Error> state_;
};

}  // namespace nrbf
