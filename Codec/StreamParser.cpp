/*
 * Turns the bytes of a stream into the flat tables of a ParsedStream: objects, their values, class
 * layouts and an id lookup. Parser::Run reads top-level records through ByteReader, which checks
 * every read against the end of the input, and a Frame is pushed for each object that has members
 * or slots to fill. Nested objects go on that stack instead of recursing, so depth costs arena
 * memory and not call stack. References are kept as ids and not resolved here. A fault throws
 * Malformed at once, except a repeated object id, which is held back until the end.
 */
#include "Codec/StreamParser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "Codec/Utf8.h"

namespace nrbf::detail {
namespace {

// --- bytes ---

class ByteReader {
public:
    // at_ never passes the end, since it moves only after a successful Need; that keeps the
    // subtraction in Left from wrapping.
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    [[noreturn]] void Fail(const std::string& what) const { FailAt(at_, what); }
    // Out of line and cold: the message is built only when a stream is refused.
    [[noreturn, gnu::cold, gnu::noinline]] static void FailAt(std::size_t offset, const std::string& what) {
        throw Malformed{"byte " + std::to_string(offset) + ": " + what};
    }

    void Need(std::size_t count, std::string_view what) const {
        // Comparing with what is left, rather than at_ + count with the size, cannot overflow
        // whatever count is asked for.
        if (Left() < count) [[unlikely]] FailShort(count, what);
    }

    uint8_t Byte(std::string_view what) {
        Need(1, what);
        return bytes_[at_++];
    }

    int32_t Int32(std::string_view what) {
        Need(4, what);
        // Assembled byte by byte as little-endian, whatever the host's order: 2A 01 00 00 reads as
        // 298.
        const uint32_t bits = uint32_t{bytes_[at_]} | uint32_t{bytes_[at_ + 1]} << 8 |
                              uint32_t{bytes_[at_ + 2]} << 16 | uint32_t{bytes_[at_ + 3]} << 24;
        at_ += 4;
        return static_cast<int32_t>(bits);
    }

    // A count or length that must not be negative.
    int32_t Count(std::string_view what) {
        const std::size_t start = at_;
        const int32_t value = Int32(what);
        if (value < 0) [[unlikely]] FailAt(start, std::string(what) + " is negative (" + std::to_string(value) + ")");
        return value;
    }

    // Returns a view into the input, not a copy, so it is valid only as long as the caller's
    // buffer.
    std::string_view Raw(std::size_t count, std::string_view what) {
        Need(count, what);
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + at_);
        at_ += count;
        return {start, count};
    }

    void Skip(std::size_t count, std::string_view what) { Raw(count, what); }

    // LengthPrefixedString: a 7-bit-group byte length of at most 5 bytes, then
    // that many bytes of UTF-8.
    std::string_view String(std::string_view what) {
        const std::size_t start = at_;
        // Five groups of 7 bits can hold 35 bits, so the length is gathered in 64 bits and held
        // against the 31-bit limit afterwards. AC 02 gives 0x2C | 2 << 7 = 300.
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts run 0, 7, 14, 21, 28; a sixth byte would come with 35 and is refused before
            // it is read.
            if (shift > 28) [[unlikely]] FailAt(start, "length prefix of " + std::string(what) + " is longer than 5 bytes");
            const uint8_t part = Byte(what);
            length |= uint64_t{part & 0x7Fu} << shift;
            if ((part & 0x80) == 0) break;
        }
        if (length > uint64_t{std::numeric_limits<int32_t>::max()}) [[unlikely]] {
            FailAt(start, "length of " + std::string(what) + " does not fit 31 bits");
        }
        // Tested here although Raw would also catch it, so that the message points at the length
        // prefix and not at the place after it.
        if (length > Left()) [[unlikely]] {
            FailAt(start, "length of " + std::string(what) + " (" + std::to_string(length) +
                              " bytes) is larger than what is left (" + std::to_string(Left()) + ")");
        }
        const std::string_view text = Raw(static_cast<std::size_t>(length), what);
        if (!IsValidUtf8(text)) [[unlikely]] FailAt(start, std::string(what) + " is not valid UTF-8");
        return text;
    }

private:
    [[noreturn, gnu::cold, gnu::noinline]] void FailShort(std::size_t count, std::string_view what) const {
        Fail("stream ends inside " + std::string(what) + " (" + std::to_string(count) + " bytes needed, " +
             std::to_string(Left()) + " left)");
    }

    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::string TypeName(uint8_t type) { return std::to_string(type); }

// Size of one value of a fixed-size primitive type, 0 for the variable-size
// ones (Char, Decimal), -1 for types that carry no value.
int FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal: return 0;
        case PrimitiveType::Null:
        case PrimitiveType::String: return -1;
    }
    // Reached only for a number without an enumerator, such as 4, and treated as carrying no
    // value.
    return -1;
}

// --- records ---

class Parser {
public:
    Parser(std::span<const uint8_t> bytes, ParsedStream& out)
        : in_(bytes),
          out_(out),
          stack_(out.arena.Memory()),
          scratch_(out.arena.Memory()),
          libraries_(out.arena.Memory()),
          layoutOfId_(out.arena.Memory()) {
        // The game's files hold an object every 25 to 100 bytes and a value
        // every 12 or more. Reserving that much up front spares the arena
        // most regrowth; the caps keep it inside the arena's own buffer, so
        // a large stream gets more only as its records arrive.
        out_.objects.reserve(std::min<std::size_t>(bytes.size() / 24 + 4, 96));
        // A stream of 1200 bytes reserves 54 objects and 108 values; the caps of 96 and 256 are
        // reached at 2208 and 2976 bytes.
        out_.values.reserve(std::min<std::size_t>(bytes.size() / 12 + 8, 256));
        // Uses the capacity just reserved, so this has to follow the reserve of objects.
        out_.byId.Reserve(out_.objects.capacity());
        out_.layouts.reserve(8);
        out_.members.reserve(16);
        stack_.reserve(8);
        scratch_.reserve(32);
    }

    void Run() {
        ReadHeader();
        while (true) {
            // An open object goes before new top-level records: while a frame is on the stack, the
            // next bytes are its members or slots. MessageEnd therefore ends the loop only once
            // every object is filled; met earlier, it is refused by ReadValueRecord.
            if (!stack_.empty()) {
                FillTopFrame();
                continue;
            }
            const std::size_t start = in_.Offset();
            const uint8_t type = in_.Byte("a record type");
            if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            if (!DefinesObject(type)) {
                ByteReader::FailAt(start, "record type " + TypeName(type) + " cannot stand outside an object");
            }
            ReadObjectRecord(static_cast<RecordType>(type), start);
        }
        if (!in_.AtEnd()) in_.Fail(std::to_string(in_.Left()) + " bytes follow MessageEnd");
        // Reported only now, so a stream that is broken further on says that
        // instead; the smallest id used twice is named, at its second use.
        if (duplicate_ != IdTable::kNone) {
            const Object& second = out_.objects[duplicate_];
            ByteReader::FailAt(second.offset, "object id " + std::to_string(second.id) + " is used twice");
        }
    }

private:
    // An object still receiving member values or array slots. Its values so
    // far are scratch_[scratchStart..]; objects written in place inside it
    // take theirs off the top of scratch_ when they end, so each object's
    // values land together in out_.values.
    struct Frame {
        // An index and not a pointer, as out_.objects may move its elements when it grows.
        uint32_t object;
        uint32_t scratchStart;
        // A run of nulls adds its whole count here but only one entry to scratch_, so this can be
        // larger than the number of stored values.
        int64_t filled;        // members or slots read so far
        int64_t total;         // members or slots it has
        uint32_t firstMember;  // Class: its layout's first member
        bool isClass;          // else an object array
    };

    static bool DefinesObject(uint8_t type) {
        // Any byte may be cast here; numbers without an enumerator end in the default.
        // MemberPrimitiveTyped is left out, since a boxed value has no id to register.
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    void ReadHeader() {
        const uint8_t type = in_.Byte("the serialization header");
        if (type != static_cast<uint8_t>(RecordType::SerializationHeader)) {
            ByteReader::FailAt(0, "stream does not start with a serialization header (record type " +
                                      TypeName(type) + ")");
        }
        // Of the header only the root id is kept. Whether an object with that id exists is not
        // checked in the parser.
        out_.rootId = in_.Int32("the root id");
        in_.Int32("the header id");
        const std::size_t versionAt = in_.Offset();
        const int32_t major = in_.Int32("the major version");
        const int32_t minor = in_.Int32("the minor version");
        if (major != 1 || minor != 0) {
            ByteReader::FailAt(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                                              " is not 1.0");
        }
    }

    void ReadLibrary() {
        const std::size_t start = in_.Offset();
        const int32_t id = in_.Int32("a library id");
        in_.String("a library name");
        // The table serves as a set, so the stored 0 has no meaning beyond differing from kNone.
        // The name is read only to check it and move past it.
        if (libraries_.Insert(id, 0) != IdTable::kNone) {
            ByteReader::FailAt(start, "library id " + std::to_string(id) + " declared twice");
        }
    }

    void CheckLibrary(int32_t id, std::size_t at) {
        // Callers take the offset before reading the id, so the message points at the id's first
        // byte. A library must come earlier in the stream than the classes that name it.
        if (libraries_.Get(id) == IdTable::kNone) {
            ByteReader::FailAt(at, "class names library " + std::to_string(id) + ", which was not declared before");
        }
    }

    PrimitiveType ReadPrimitiveType(std::string_view what) {
        const std::size_t start = in_.Offset();
        const uint8_t raw = in_.Byte(what);
        const auto type = static_cast<PrimitiveType>(raw);
        // Numbers 1 to 18 without 4 are defined; Null and String are then refused by their size of
        // -1. ReadPrimitive relies on this, as it would turn -1 into a huge byte count.
        const bool known = raw >= 1 && raw <= 18 && raw != 4;
        if (!known || FixedSize(type) < 0) {
            ByteReader::FailAt(start, "primitive type " + TypeName(raw) + " is not valid for " + std::string(what));
        }
        return type;
    }

    // Reads one primitive value as stored (no record header).
    Value ReadPrimitive(PrimitiveType type) {
        Value value;
        switch (type) {
            case PrimitiveType::Int32:
                value.kind = Value::Kind::Int32;
                value.number = in_.Int32("an Int32 value");
                return value;
            case PrimitiveType::Boolean:
                value.kind = Value::Kind::Boolean;
                value.number = in_.Byte("a Boolean value") != 0 ? 1 : 0;
                return value;
            case PrimitiveType::Char: SkipChar(); break;
            case PrimitiveType::Decimal: in_.String("a Decimal value"); break;
            default: in_.Skip(static_cast<std::size_t>(FixedSize(type)), "a primitive value"); break;
        }
        value.kind = Value::Kind::OtherPrimitive;
        return value;
    }

    // A Char is one UTF-8 encoded character; its lead byte gives the length.
    void SkipChar() {
        const uint8_t lead = in_.Byte("a Char value");
        // 0x41 is a character by itself and skips nothing more; 0xE3 starts three bytes, so two
        // more are skipped.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        in_.Skip(length - 1, "a Char value");
    }

    // ClassInfo and, when `typed`, MemberTypeInfo; returns the layout index.
    uint32_t ReadLayout(bool typed) {
        // The record lists the class name, the count, all member names, then all type bytes, then
        // all additional info, so the members are walked once for each group.
        ClassLayout layout;
        layout.name = in_.String("a class name");
        const std::size_t countAt = in_.Offset();
        const int32_t count = in_.Count("a member count");
        // Each member costs at least one byte of name prefix (and one of type).
        if (static_cast<std::size_t>(count) > in_.Left()) {
            ByteReader::FailAt(countAt, "member count " + std::to_string(count) + " is larger than what is left");
        }
        layout.firstMember = static_cast<uint32_t>(out_.members.size());
        layout.memberCount = static_cast<uint32_t>(count);
        // Room is made only after the count was held against the bytes left, which keeps the
        // allocation in proportion to the input. The span below points into this vector, so the
        // vector must not grow again before the function is done with it.
        out_.members.resize(out_.members.size() + static_cast<std::size_t>(count));
        const std::span<MemberInfo> members(out_.members.data() + layout.firstMember, layout.memberCount);
        for (MemberInfo& member : members) {
            member.name = in_.String("a member name");
        }
        CheckNamesUnique(layout.name, members, countAt);
        if (typed) {
            for (MemberInfo& member : members) {
                const std::size_t at = in_.Offset();
                const uint8_t raw = in_.Byte("a member type");
                if (raw > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    ByteReader::FailAt(at, "member type " + TypeName(raw) + " is not known");
                }
                member.type = static_cast<BinaryType>(raw);
            }
            for (MemberInfo& member : members) ReadAdditionalInfo(member.type, member.primitive);
        }
        out_.layouts.push_back(layout);
        return static_cast<uint32_t>(out_.layouts.size() - 1);
    }

    void CheckNamesUnique(std::string_view className, std::span<const MemberInfo> members, std::size_t at) {
        const auto fail = [&](std::string_view name) {
            ByteReader::FailAt(at, "class " + std::string(className) + " names member " + std::string(name) + " twice");
        };
        // At most 16 * 15 / 2 = 120 comparisons, with no extra memory.
        if (members.size() <= 16) {  // the usual case, without sorting
            for (std::size_t i = 0; i < members.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (members[j].name == members[i].name) fail(members[i].name);
                }
            }
            return;
        }
        // A separate list of names is sorted, because the order in out_.members is the order in
        // which values are read. Equal names end up side by side.
        ArenaVector<std::string_view> names(out_.arena.Memory());
        names.reserve(members.size());
        for (const MemberInfo& member : members) names.push_back(member.name);
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end()) fail(*twice);
    }

    void ReadAdditionalInfo(BinaryType type, PrimitiveType& primitive) {
        switch (type) {
            case BinaryType::Primitive:
            // Only here is `primitive` set; for the other types it stays as the caller left it.
            case BinaryType::PrimitiveArray: primitive = ReadPrimitiveType("a member"); break;
            case BinaryType::SystemClass: in_.String("a system class name"); break;
            case BinaryType::Class: {
                in_.String("a class type name");
                const std::size_t at = in_.Offset();
                CheckLibrary(in_.Int32("a class type library id"), at);
                break;
            }
            default: break;
        }
    }

    // Registers a new object; the caller fills in the rest of it in place
    // (building it aside and copying it in stalls on the copy).
    uint32_t AddObject(Object::Kind kind, int32_t id, std::size_t start) {
        if (id == 0) ByteReader::FailAt(start, "object id 0 is not valid");
        const auto index = static_cast<uint32_t>(out_.objects.size());
        Object& object = out_.objects.emplace_back();
        object.kind = kind;
        object.id = id;
        object.offset = start;
        // byId keeps the first holder of an id and hands it back. A repeat becomes duplicate_ only
        // if its id is smaller than the one noted: for ids 7, 7, 5, 5, 5 it moves from the second
        // object to the fourth, and the fifth changes nothing as 5 < 5 is false.
        const uint32_t first = out_.byId.Insert(id, index);
        if (first != IdTable::kNone && (duplicate_ == IdTable::kNone || id < out_.objects[duplicate_].id)) {
            duplicate_ = index;
        }
        return index;
    }

    // Pushes the object at `index` for filling; a class object has
    // `layout`'s members, an array `total` slots.
    void Open(uint32_t index, const ClassLayout* layout, int64_t total) {
        Frame& frame = stack_.emplace_back();
        frame.object = index;
        // Whatever is pushed to scratch_ from here on belongs to this object or to one nested in
        // it, until Close cuts back to this mark.
        frame.scratchStart = static_cast<uint32_t>(scratch_.size());
        frame.filled = 0;
        frame.total = layout != nullptr ? int64_t{layout->memberCount} : total;
        frame.firstMember = layout != nullptr ? layout->firstMember : 0;
        frame.isClass = layout != nullptr;
    }

    void AddClassObject(int32_t id, uint32_t layout, std::size_t start) {
        const uint32_t index = AddObject(Object::Kind::Class, id, start);
        out_.objects[index].layout = layout;
        // Also done for ClassWithId objects, so a later record may name one of those as its
        // metadata. It happens before the members are read, so an object nested inside this one
        // can already use its layout.
        layoutOfId_.Assign(id, layout);
        // With no members there is nothing to read, so the object is complete already and no frame
        // is pushed.
        if (out_.layouts[layout].memberCount > 0) Open(index, &out_.layouts[layout], 0);
    }

    // Reads the record `type` (its type byte already consumed) that defines an
    // object, registers the object and, when it has members or slots to fill,
    // pushes it for filling. Returns the object's id.
    int32_t ReadObjectRecord(RecordType type, std::size_t start) {
        switch (type) {
            case RecordType::ClassWithId: {
                const int32_t id = in_.Int32("an object id");
                const std::size_t metaAt = in_.Offset();
                const int32_t metadataId = in_.Int32("a metadata id");
                const uint32_t layout = layoutOfId_.Get(metadataId);
                if (layout == IdTable::kNone) {
                    ByteReader::FailAt(metaAt, "metadata id " + std::to_string(metadataId) +
                                                   " names no earlier class record");
                }
                AddClassObject(id, layout, start);
                return id;
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                const int32_t id = in_.Int32("an object id");
                const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                                   type == RecordType::ClassWithMembersAndTypes;
                const uint32_t layout = ReadLayout(typed);
                // System classes belong to no declared library, and their records carry no id for
                // one.
                if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                    const std::size_t at = in_.Offset();
                    CheckLibrary(in_.Int32("a library id"), at);
                }
                AddClassObject(id, layout, start);
                return id;
            }
            case RecordType::BinaryObjectString: {
                const int32_t id = in_.Int32("an object id");
                const std::string_view text = in_.String("a string value");
                // AddObject may grow out_.objects, so the element is looked up only with the index
                // it returns.
                out_.objects[AddObject(Object::Kind::String, id, start)].text = text;
                return id;
            }
            case RecordType::ArraySinglePrimitive: {
                const int32_t id = in_.Int32("an object id");
                const int32_t length = in_.Count("an array length");
                const PrimitiveType element = ReadPrimitiveType("array elements");
                return AddPrimitiveArray(id, length, element, start);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const int32_t id = in_.Int32("an object id");
                const int32_t length = in_.Count("an array length");
                return AddObjectArray(id, length, start);
            }
            case RecordType::BinaryArray: return ReadBinaryArray(start);
            default: break;
        }
        // Both callers test DefinesObject first, so this is reached only if that list and this
        // switch come to differ.
        ByteReader::FailAt(start, "record type " + TypeName(static_cast<uint8_t>(type)) + " does not define an object");
    }

    int32_t ReadBinaryArray(std::size_t start) {
        const int32_t id = in_.Int32("an object id");
        const std::size_t kindAt = in_.Offset();
        const uint8_t arrayType = in_.Byte("an array kind");
        const int32_t rank = in_.Int32("an array rank");
        const bool withOffsets = arrayType == static_cast<uint8_t>(BinaryArrayType::SingleOffset) ||
                                 arrayType == static_cast<uint8_t>(BinaryArrayType::JaggedOffset) ||
                                 arrayType == static_cast<uint8_t>(BinaryArrayType::RectangularOffset);
        // Kinds 0 to 2 with rank 1 look the same from here on: one length, then the element type.
        // Lower bounds or further ranks would put more numbers in between.
        if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset) || withOffsets || rank != 1) {
            ByteReader::FailAt(kindAt, "only one-dimensional arrays without lower bounds can be read (kind " +
                                           TypeName(arrayType) + ", rank " + std::to_string(rank) + ")");
        }
        const int32_t length = in_.Count("an array length");
        const std::size_t typeAt = in_.Offset();
        const uint8_t rawType = in_.Byte("an array element type");
        if (rawType > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            ByteReader::FailAt(typeAt, "array element type " + TypeName(rawType) + " is not known");
        }
        const auto elementType = static_cast<BinaryType>(rawType);
        // Filled in for Primitive and PrimitiveArray elements but used only for the former:
        // elements that are arrays themselves come as records, hence an object array.
        PrimitiveType primitive = PrimitiveType::Null;
        ReadAdditionalInfo(elementType, primitive);
        if (elementType == BinaryType::Primitive) return AddPrimitiveArray(id, length, primitive, start);
        return AddObjectArray(id, length, start);
    }

    int32_t AddPrimitiveArray(int32_t id, int32_t length, PrimitiveType element, std::size_t start) {
        std::string_view raw;
        const int size = FixedSize(element);
        if (size > 0) {
            // Done in 64 bits: 2147483647 elements of 8 bytes come to about 17 billion, which 32
            // bits cannot hold.
            const uint64_t bytes = uint64_t(length) * uint64_t(size);
            if (bytes > in_.Left()) {
                in_.Fail("array of " + std::to_string(length) + " elements is larger than what is left (" +
                         std::to_string(in_.Left()) + " bytes)");
            }
            raw = in_.Raw(static_cast<std::size_t>(bytes), "array elements");
        } else {
            // Variable-size elements take at least one byte each.
            if (static_cast<std::size_t>(length) > in_.Left()) {
                in_.Fail("array of " + std::to_string(length) + " elements is larger than what is left");
            }
            // Read only to find where the array ends; the values are dropped and the object's text
            // stays empty.
            for (int32_t i = 0; i < length; ++i) ReadPrimitive(element);
        }
        Object& object = out_.objects[AddObject(Object::Kind::PrimitiveArray, id, start)];
        object.elementType = element;
        object.length = length;
        object.text = raw;
        return id;
    }

    int32_t AddObjectArray(int32_t id, int32_t length, std::size_t start) {
        // The length is not held against the bytes left, because one five-byte ObjectNullMultiple
        // record can cover a whole array. Nothing is reserved from it either, so memory grows only
        // with the records that arrive.
        const uint32_t index = AddObject(Object::Kind::ObjectArray, id, start);
        out_.objects[index].length = length;
        if (length > 0) Open(index, nullptr, length);
        return id;
    }

    // Reads the next member value or array slot of the object on top of the
    // stack, or closes it when it is full.
    void FillTopFrame() {
        // Field by field, not as a copy: `filled` was just stored, and a wide
        // load of the whole frame would wait for that store.
        const Frame& frame = stack_.back();
        const int64_t filled = frame.filled;
        const int64_t total = frame.total;
        // Checked on the next visit, so an object is closed only after any object nested in its
        // last slot has been closed.
        if (filled >= total) {
            Close();
            return;
        }
        const bool isClass = frame.isClass;
        if (isClass) {
            const MemberInfo& member = out_.members[frame.firstMember + static_cast<std::size_t>(filled)];
            if (member.type == BinaryType::Primitive) {
                Append(ReadPrimitive(member.primitive), 1);
                return;
            }
        }
        // `frame` must not be used after this call: it can push a nested object, and stack_ may
        // then move its elements.
        ReadValueRecord(!isClass, isClass ? 1 : total - filled);
    }

    // Ends the object on top of the stack: its values move from scratch_ to
    // the stream's values, next to each other.
    void Close() {
        // Say a parent has p0 and a reference so far and its nested object c0 and c1: scratch_ is
        // [p0, ref, c0, c1] and the nested scratchStart is 2. c0 and c1 move to out_.values,
        // scratch_ shrinks to [p0, ref] and the parent goes on. Nested values thus land before
        // their parent's.
        const uint32_t index = stack_.back().object;
        const uint32_t scratchStart = stack_.back().scratchStart;
        stack_.pop_back();
        Object& object = out_.objects[index];
        object.firstValue = static_cast<uint32_t>(out_.values.size());
        object.valueCount = static_cast<uint32_t>(scratch_.size() - scratchStart);
        out_.values.append(scratch_.begin() + scratchStart, scratch_.end());
        scratch_.resize(scratchStart);
    }

    // Stores a value of the object being filled (the top of the stack).
    void Append(Value value, int64_t slots) {
        scratch_.push_back(value);
        stack_.back().filled += slots;
    }

    // A value given as a record: a reference, a null, a boxed primitive, or an
    // object written in place. `slotsLeft` > 1 only inside arrays, where null
    // runs are allowed.
    void ReadValueRecord(bool inArray, int64_t slotsLeft) {
        // Repeats only after a library record, which may precede a value but fills no slot.
        while (true) {
            const std::size_t start = in_.Offset();
            const uint8_t type = in_.Byte("a value record");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::MemberReference: {
                    Value value;
                    value.kind = Value::Kind::Reference;
                    // Stored without a lookup, since the id may belong to an object further on.
                    value.number = in_.Int32("a referenced id");
                    Append(value, 1);
                    return;
                }
                case RecordType::ObjectNull: Append(Value{}, 1); return;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) ByteReader::FailAt(start, "a run of nulls can only stand inside an array");
                    const int32_t count = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)
                                              ? in_.Byte("a null count")
                                              : in_.Count("a null count");
                    // In an array of 10 with 7 slots filled, a run of 3 is the longest accepted;
                    // this keeps filled from passing total.
                    if (count > slotsLeft) {
                        ByteReader::FailAt(start, std::to_string(count) + " nulls overrun the array (" +
                                                      std::to_string(slotsLeft) + " slots left)");
                    }
                    // The whole run is one Value of the default kind with the count in number, so
                    // a million nulls take no more memory than one.
                    Value value;
                    value.number = count;
                    Append(value, count);
                    return;
                }
                case RecordType::MemberPrimitiveTyped: {
                    const PrimitiveType primitive = ReadPrimitiveType("a boxed value");
                    Append(ReadPrimitive(primitive), 1);
                    return;
                }
                default: break;
            }
            if (!DefinesObject(type)) {
                ByteReader::FailAt(start, "record type " + TypeName(type) + " cannot stand inside an object");
            }
            // An object written in place: the parent refers to it by id. The
            // slot is taken before the object's own values are read, so they
            // stack above it.
            const std::size_t slot = scratch_.size();
            // Append has to come before ReadObjectRecord: afterwards the new object's frame may be
            // on top and would be credited instead. The id is put in once it is known. Nested
            // members are not read here; Run fills them from the stack next.
            Value value;
            value.kind = Value::Kind::Reference;
            Append(value, 1);
            scratch_[slot].number = ReadObjectRecord(static_cast<RecordType>(type), start);
            return;
        }
    }

    ByteReader in_;
    ParsedStream& out_;
    ArenaVector<Frame> stack_;
    ArenaVector<Value> scratch_;           // values of the objects on the stack, bottom first
    IdTable libraries_;                    // declared library ids
    IdTable layoutOfId_;                   // class object id -> its layout
    uint32_t duplicate_ = IdTable::kNone;  // the object to name in "used twice"
};

}  // namespace

// --- IdTable ---

void IdTable::Reserve(std::size_t count) {
    // The table is kept at most half full: room for 54 ids asks for 108 slots and gets 128.
    std::size_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    if (capacity > slots_.size()) Grow(capacity);
}

std::size_t IdTable::Position(int32_t id) const {
    // Gives the slot that holds `id` or, if there is none, the free slot where it belongs. The
    // table must have at least one free slot, or the search would not end, and a power of two as
    // its size, so that the mask can wrap the index. With 16 slots, ids 1, 2 and 3 start at 9, 3
    // and 13.
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing: the top bits of the product spread consecutive ids.
    std::size_t at = (static_cast<uint32_t>(id) * 0x9E3779B1u) >> shift_;
    while (slots_[at].index != kNone && slots_[at].id != id) at = (at + 1) & mask;
    // Free slots are told by their index and not by their id, because -1 is a possible object id.
    return at;
}

uint32_t IdTable::Get(int32_t id) const {
    if (slots_.empty()) return kNone;
    return slots_[Position(id)].index;
}

uint32_t IdTable::Insert(int32_t id, uint32_t index) {
    // Growing comes before the search, as it moves the slots. With 16 slots, 8 ids fit and the
    // ninth doubles the table.
    if (2 * (used_ + 1) > slots_.size()) Grow(slots_.empty() ? 16 : 2 * slots_.size());
    Slot& slot = slots_[Position(id)];
    // An id already present keeps its value; getting that value back is how callers notice a
    // repeat.
    if (slot.index != kNone) return slot.index;
    slot = {id, index};
    ++used_;
    return kNone;
}

void IdTable::Assign(int32_t id, uint32_t index) {
    if (2 * (used_ + 1) > slots_.size()) Grow(slots_.empty() ? 16 : 2 * slots_.size());
    Slot& slot = slots_[Position(id)];
    // Unlike in Insert, a present id gets the new value; only a new id counts towards used_.
    if (slot.index == kNone) ++used_;
    slot = {id, index};
}

void IdTable::Grow(std::size_t capacity) {
    if (capacity > (std::size_t{1} << 31)) throw std::bad_alloc();  // beyond what the 32-bit hash spreads
    static_assert(Slot{}.id == -1 && Slot{}.index == kNone, "an empty slot is all ones");
    ArenaVector<Slot> old(memory_);
    old.swap(slots_);
    slots_.resize_for_overwrite(capacity);
    std::memset(static_cast<void*>(slots_.data()), 0xFF, capacity * sizeof(Slot));
    // Leaves as many top bits of the hash as the size needs: 16 slots give 32 - 4 = 28, so
    // positions 0 to 15. It has to be set before Position is called below, and `capacity` must be
    // a power of two.
    shift_ = 32 - std::countr_zero(capacity);
    for (const Slot& slot : old) {
        // Positions depend on the table size, so entries are placed anew and not copied across in
        // order.
        if (slot.index != kNone) slots_[Position(slot.id)] = slot;
    }
}

// --- ParsedStream ---

ParsedStream::ParsedStream(std::span<const uint8_t> bytes)
    : layouts(arena.Memory()),
      members(arena.Memory()),
      objects(arena.Memory()),
      values(arena.Memory()),
      byId(arena.Memory()) {
    // The Parser exists only for this call, while the tables it filled stay. If Run throws,
    // construction fails and no half-filled ParsedStream is left.
    Parser(bytes, *this).Run();
}

}  // namespace nrbf::detail
