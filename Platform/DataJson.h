#pragma once
// The one way data files' JSON is read: nesting is limited (a file of a hundred thousand
// nested lists is refused at the limit, in memory and time proportional to the limit, not
// to the file), a key written twice in one object is an error (the last one would otherwise
// win silently), and a number too large for a double is an error naming where it is.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tf {

/// Deepest nesting of objects and lists a data file may have. The game's scenes reach 13;
/// each object's children cost two levels (the object and its "children" list).
inline constexpr int kMaxJsonDepth = 64;

/// JSON that cannot be used. what() is "line N: ..." when the place is a position in the text,
/// or "at /objects/0/name: ..." when it is a place in the document.
class JsonDataError : public std::runtime_error {
public:
    JsonDataError(std::string reason, long line, nlohmann::json::json_pointer where, nlohmann::json partial);
    /// What is wrong, without the place.
    const std::string& reason() const { return reason_; }
    /// 1-based line of the text, or 0 when the fault is not at one position (a repeated key).
    long line() const { return line_; }
    /// The value at fault: for a repeated key, the key's place; for a bad number, the member
    /// or element it would have been; for nesting, the list or object that went too deep.
    const nlohmann::json::json_pointer& where() const { return where_; }
    /// Everything read before the fault, so callers can name the place in their own terms
    /// (a scene names the object and the component).
    const nlohmann::json& partial() const { return partial_; }

private:
    std::string reason_;
    long line_;
    nlohmann::json::json_pointer where_;
    nlohmann::json partial_;
};

/// Parses `text` (a UTF-8 byte-order mark at its start is skipped). Throws JsonDataError.
nlohmann::json ParseJsonData(std::string_view text);

}  // namespace tf
