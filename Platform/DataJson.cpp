#include "Platform/DataJson.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Platform/DataFile.h"

namespace tf {
using nlohmann::json;

namespace {

std::string Describe(const std::string& reason, long line, const json::json_pointer& where) {
    std::string place;
    if (line > 0) place = "line " + std::to_string(line);
    if (!where.empty()) place += (place.empty() ? "at " : ", at ") + where.to_string();
    return place.empty() ? reason : place + ": " + reason;
}

// Builds the document as nlohmann's own DOM reader does, while watching the depth and the
// keys of each open object. Every event returns false to stop at the first fault.
class Builder {
public:
    struct Fault {
        std::string reason;
        long line = 0;
        json::json_pointer where;
    };

    Builder(json& root, std::string_view text) : root_(root), text_(text) {}
    const std::optional<Fault>& fault() const { return fault_; }

    bool null() { return Place(nullptr) != nullptr; }
    bool boolean(bool v) { return Place(v) != nullptr; }
    bool number_integer(json::number_integer_t v) { return Place(v) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return Place(v) != nullptr; }
    bool number_float(json::number_float_t v, const json::string_t&) { return Place(v) != nullptr; }
    bool string(json::string_t& v) { return Place(std::move(v)) != nullptr; }
    bool binary(json::binary_t& v) { return Place(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        if (stack_.back()->contains(k)) {
            keys_.back() = k;
            return Fail("the key \"" + k + "\" is written twice in one object");
        }
        keys_.back() = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The position counts the last character read, the one at fault; a newline there still
        // belongs to its line.
        const std::size_t upTo = std::min(position, text_.size() + 1);
        const long line = 1 + std::count(text_.begin(), text_.begin() + static_cast<long>(upTo > 0 ? upTo - 1 : 0), '\n');
        if (e.id == 406)  // a number beyond a double's range
            Fail("the number " + token + " is too large (a number must be within ±1.7e308)", line);
        else
            Fail(std::string("not valid JSON: ") + e.what(), line);
        return false;
    }

private:
    // Puts a finished value where the next value goes; null once the document is done.
    json* Place(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        return &(top[keys_.back()] = std::move(v));
    }
    bool Open(json&& empty) {
        if (static_cast<int>(stack_.size()) >= kMaxJsonDepth)
            return Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of lists and objects");
        // The container stays where it was placed: only its own elements move as it grows.
        stack_.push_back(Place(std::move(empty)));
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }
    // The place of the value being read: the open containers, then the slot it would fill.
    json::json_pointer Where() const {
        json::json_pointer p;
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            const json& c = *stack_[i];
            const bool innermost = i + 1 == stack_.size();
            if (c.is_array()) p /= innermost ? c.size() : c.size() - 1;
            else if (!keys_[i].empty() || c.contains(keys_[i])) p /= keys_[i];
        }
        return p;
    }
    bool Fail(std::string reason, long line = 0) {
        fault_ = Fault{std::move(reason), line, Where()};
        return false;
    }

    json& root_;
    std::string_view text_;
    std::vector<json*> stack_;
    std::vector<std::string> keys_;  ///< per open container: the member being read (objects)
    std::optional<Fault> fault_;
};

}  // namespace

JsonDataError::JsonDataError(std::string reason, long line, json::json_pointer where, json partial)
    : std::runtime_error(Describe(reason, line, where)),
      reason_(std::move(reason)),
      line_(line),
      where_(std::move(where)),
      partial_(std::move(partial)) {}

json ParseJsonData(std::string_view text) {
    text = WithoutByteOrderMark(text);
    json root;
    Builder builder(root, text);
    const bool ok = json::sax_parse(text, &builder, json::input_format_t::json, true);
    if (const auto& f = builder.fault()) throw JsonDataError(f->reason, f->line, f->where, std::move(root));
    if (!ok) throw JsonDataError("not valid JSON", 0, json::json_pointer(), std::move(root));
    return root;
}

}  // namespace tf
