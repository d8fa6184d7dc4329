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
// Names and texts are views into the input, and every table lives in an
// arena inside the ParsedStream: a save file of the size the game writes is
// parsed without touching the heap, a larger one takes a few blocks more.
//
// Internal to the codec; the public entry points are in Decoder.h.

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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
    uint32_t firstMember = 0;  // into ParsedStream::members
    uint32_t memberCount = 0;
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
    uint32_t layout = 0;     // Class: index into ParsedStream::layouts
    int32_t length = 0;      // arrays: number of slots
    // Into ParsedStream::values. Class: one per member in layout order;
    // ObjectArray: slots, null runs kept as runs.
    uint32_t firstValue = 0;
    uint32_t valueCount = 0;
    std::size_t offset = 0;  // where its record starts, for messages
    std::string_view text;   // String: its UTF-8 text; PrimitiveArray: the raw element bytes
};

/// A growable array of plain values in a memory resource (the parse
/// arena), with the growth out of line so that adding stays a few
/// instructions. Not copyable; its storage goes with the resource.
template <class T>
class ArenaVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit ArenaVector(std::pmr::memory_resource* memory) : memory_(memory) {}
    ArenaVector(const ArenaVector&) = delete;
    ArenaVector& operator=(const ArenaVector&) = delete;

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }
    T& back() { return data_[size_ - 1]; }
    operator std::span<const T>() const { return {data_, size_}; }

    void reserve(std::size_t count) {
        if (count > capacity_) Regrow(count);
    }
    void push_back(const T& value) {
        if (size_ == capacity_) [[unlikely]] Regrow(size_ + 1);
        data_[size_++] = value;
    }
    T& emplace_back() {
        if (size_ == capacity_) [[unlikely]] Regrow(size_ + 1);
        T* const at = data_ + size_++;
        *at = T{};
        return *at;
    }
    void pop_back() { --size_; }
    void swap(ArenaVector& other) {
        std::swap(memory_, other.memory_);
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    /// Grows with value-initialised elements, or cuts.
    void resize(std::size_t count) {
        reserve(count);
        for (std::size_t i = size_; i < count; ++i) data_[i] = T{};
        size_ = count;
    }
    /// Grows leaving the new elements for the caller to write, or cuts.
    void resize_for_overwrite(std::size_t count) {
        reserve(count);
        size_ = count;
    }
    void append(const T* first, const T* last) {
        const auto count = static_cast<std::size_t>(last - first);
        reserve(size_ + count);
        for (std::size_t i = 0; i < count; ++i) data_[size_ + i] = first[i];
        size_ += count;
    }

private:
    [[gnu::noinline]] void Regrow(std::size_t atLeast) {
        std::size_t capacity = capacity_ < 8 ? 8 : 2 * capacity_;
        if (capacity < atLeast) capacity = atLeast;
        if (capacity > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        T* grown = static_cast<T*>(memory_->allocate(capacity * sizeof(T), alignof(T)));
        for (std::size_t i = 0; i < size_; ++i) grown[i] = data_[i];
        if (data_ != nullptr) memory_->deallocate(data_, capacity_ * sizeof(T), alignof(T));
        data_ = grown;
        capacity_ = capacity;
    }

    std::pmr::memory_resource* memory_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// Open-addressed map from an id to a 32-bit index: no node per entry, so
/// the few dozen ids of a save file cost no allocation beyond the arena.
class IdTable {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    explicit IdTable(std::pmr::memory_resource* memory) : memory_(memory), slots_(memory) {}

    /// Makes room for `count` ids without growing.
    void Reserve(std::size_t count);
    /// The index stored under `id`, or kNone.
    uint32_t Get(int32_t id) const;
    /// Stores `index` (not kNone) under `id` unless an index is there already;
    /// returns the one that was there, or kNone when it was stored.
    uint32_t Insert(int32_t id, uint32_t index);
    /// Stores `index` under `id`, replacing what was there.
    void Assign(int32_t id, uint32_t index);

private:
    struct Slot {
        int32_t id = -1;
        uint32_t index = kNone;  // kNone: empty
    };

    // Where `id` is, or the empty slot where it would go.
    std::size_t Position(int32_t id) const;
    void Grow(std::size_t capacity);

    std::pmr::memory_resource* memory_;
    ArenaVector<Slot> slots_;  // size a power of two, at most half used
    std::size_t used_ = 0;
    int shift_ = 32;  // 32 - log2(capacity), for the multiplicative hash
};

/// Fixed buffer the parse works in; only a stream that outgrows it reaches
/// the heap.
class ParseArena {
public:
    ParseArena() : resource_(buffer_, sizeof buffer_) {}
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    std::pmr::memory_resource* Memory() { return &resource_; }

private:
    // Room for a full ranking with space to spare; see the bench's allocation count.
    static constexpr std::size_t kBytes = 16 * 1024;
    alignas(std::max_align_t) std::byte buffer_[kBytes];
    std::pmr::monotonic_buffer_resource resource_;
};

/// Everything a stream defined. Views point into the parsed bytes, which must
/// outlive it. Neither copied nor moved: its tables live in its own arena.
struct ParsedStream {
    /// Parses the whole stream, header to MessageEnd. Throws Malformed.
    explicit ParsedStream(std::span<const uint8_t> bytes);
    ParsedStream(const ParsedStream&) = delete;
    ParsedStream& operator=(const ParsedStream&) = delete;

    /// The object with `id`, or nullptr.
    const Object* Find(int32_t id) const {
        const uint32_t index = byId.Get(id);
        return index == IdTable::kNone ? nullptr : &objects[index];
    }
    std::span<const MemberInfo> Members(const ClassLayout& layout) const {
        return {members.data() + layout.firstMember, layout.memberCount};
    }
    /// The members of a Class object.
    std::span<const MemberInfo> Members(const Object& object) const { return Members(layouts[object.layout]); }
    std::span<const Value> Values(const Object& object) const {
        return {values.data() + object.firstValue, object.valueCount};
    }

    ParseArena arena;  // first: the tables below live in it

    int32_t rootId = 0;
    ArenaVector<ClassLayout> layouts;
    ArenaVector<MemberInfo> members;  // of all layouts, each layout's together
    ArenaVector<Object> objects;
    ArenaVector<Value> values;        // of all objects, each object's together
    IdTable byId;                     // object id -> index into objects
};

}  // namespace nrbf::detail
