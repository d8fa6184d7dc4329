#pragma once
// StreamParser: reads an MS-NRBF stream into a flat table of objects.
//
// This is the first half of decoding: it checks the record grammar and builds
// every object under its id, without knowing which save record the stream
// holds. References stay ids; the decoder resolves them afterwards, so they
// may point forward or back. Reading is iterative (an explicit stack of the
// objects being filled) and every count is checked against the bytes left
// before anything is reserved, so memory stays proportional to the input.
//
// Internal to the codec; the public entry points are in Decoder.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Codec/NrbfFormat.h"

namespace nrbf::detail {

/// Thrown by the parser and the decoder's resolver; the public functions turn
/// it into an Error.
struct Malformed {
    std::string message;
};

struct MemberInfo {
    std::string_view name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray members
};

struct ClassLayout {
    std::string_view name;
    std::vector<MemberInfo> members;
};

/// A member value or an array slot run.
struct Value {
    enum class Kind : uint8_t { Null, Int32, Boolean, OtherPrimitive, Reference };
    Kind kind = Kind::Null;
    /// Int32: the value; Boolean: 0 or 1; Reference: the object id;
    /// Null: number of empty slots (1 for a member).
    int32_t number = 1;
};

struct Object {
    enum class Kind : uint8_t { Class, String, PrimitiveArray, ObjectArray };
    Kind kind = Kind::Class;
    PrimitiveType elementType = PrimitiveType::Null;  // PrimitiveArray only
    int32_t id = 0;
    uint32_t layout = 0;       // Class: index into ParsedStream::layouts
    int32_t length = 0;        // arrays: number of slots
    std::size_t offset = 0;    // where its record starts, for messages
    std::string_view text;     // String: its UTF-8 text; PrimitiveArray: the raw element bytes
    std::vector<Value> values; // Class: one per member in layout order; ObjectArray: slots, null runs kept as runs
};

/// Everything a stream defined. Views point into the parsed bytes, which must
/// outlive it.
struct ParsedStream {
    int32_t rootId = 0;
    std::vector<ClassLayout> layouts;
    std::vector<Object> objects;

    /// The object with `id`, or nullptr.
    const Object* Find(int32_t id) const;

    // Sorted (id, index into objects); filled by ParseStream.
    std::vector<std::pair<int32_t, uint32_t>> byId;
};

/// Parses the whole stream, header to MessageEnd. Throws Malformed.
ParsedStream ParseStream(std::span<const uint8_t> bytes);

}  // namespace nrbf::detail
