#include "Codec/StreamParser.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Codec/Utf8.h"

namespace nrbf::detail {
namespace {

// --- bytes ---

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    [[noreturn]] void Fail(const std::string& what) const { FailAt(at_, what); }
    [[noreturn]] static void FailAt(std::size_t offset, const std::string& what) {
        throw Malformed{"byte " + std::to_string(offset) + ": " + what};
    }

    void Need(std::size_t count, std::string_view what) const {
        if (Left() < count) {
            Fail("stream ends inside " + std::string(what) + " (" + std::to_string(count) + " bytes needed, " +
                 std::to_string(Left()) + " left)");
        }
    }

    uint8_t Byte(std::string_view what) {
        Need(1, what);
        return bytes_[at_++];
    }

    int32_t Int32(std::string_view what) {
        Need(4, what);
        const uint32_t bits = uint32_t{bytes_[at_]} | uint32_t{bytes_[at_ + 1]} << 8 |
                              uint32_t{bytes_[at_ + 2]} << 16 | uint32_t{bytes_[at_ + 3]} << 24;
        at_ += 4;
        return static_cast<int32_t>(bits);
    }

    // A count or length that must not be negative.
    int32_t Count(std::string_view what) {
        const std::size_t start = at_;
        const int32_t value = Int32(what);
        if (value < 0) FailAt(start, std::string(what) + " is negative (" + std::to_string(value) + ")");
        return value;
    }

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
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) FailAt(start, "length prefix of " + std::string(what) + " is longer than 5 bytes");
            const uint8_t part = Byte(what);
            length |= uint64_t{part & 0x7Fu} << shift;
            if ((part & 0x80) == 0) break;
        }
        if (length > uint64_t{std::numeric_limits<int32_t>::max()}) {
            FailAt(start, "length of " + std::string(what) + " does not fit 31 bits");
        }
        if (length > Left()) {
            FailAt(start, "length of " + std::string(what) + " (" + std::to_string(length) +
                              " bytes) is larger than what is left (" + std::to_string(Left()) + ")");
        }
        const std::string_view text = Raw(static_cast<std::size_t>(length), what);
        if (!IsValidUtf8(text)) FailAt(start, std::string(what) + " is not valid UTF-8");
        return text;
    }

private:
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
    return -1;
}

// --- records ---

// Values reserved ahead for one object. A record announcing more slots or
// members than this grows its vector as the values arrive, so a stream of
// small records announcing big objects cannot reserve far more memory than
// its own size.
constexpr std::size_t kMaxReserve = 16;

class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : in_(bytes) {}

    ParsedStream Run() {
        ReadHeader();
        while (true) {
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
        IndexObjects();
        return std::move(out_);
    }

private:
    // An object still receiving member values or array slots.
    struct Frame {
        uint32_t object;
        int64_t filled;  // members or slots read so far
    };

    static bool DefinesObject(uint8_t type) {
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
        if (!libraries_.insert(id).second) ByteReader::FailAt(start, "library id " + std::to_string(id) + " declared twice");
    }

    void CheckLibrary(int32_t id, std::size_t at) {
        if (!libraries_.contains(id)) {
            ByteReader::FailAt(at, "class names library " + std::to_string(id) + ", which was not declared before");
        }
    }

    PrimitiveType ReadPrimitiveType(std::string_view what) {
        const std::size_t start = in_.Offset();
        const uint8_t raw = in_.Byte(what);
        const auto type = static_cast<PrimitiveType>(raw);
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
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        in_.Skip(length - 1, "a Char value");
    }

    // ClassInfo and, when `typed`, MemberTypeInfo; returns the layout index.
    uint32_t ReadLayout(bool typed) {
        ClassLayout layout;
        layout.name = in_.String("a class name");
        const std::size_t countAt = in_.Offset();
        const int32_t count = in_.Count("a member count");
        // Each member costs at least one byte of name prefix (and one of type).
        if (static_cast<std::size_t>(count) > in_.Left()) {
            ByteReader::FailAt(countAt, "member count " + std::to_string(count) + " is larger than what is left");
        }
        layout.members.resize(static_cast<std::size_t>(count));
        for (MemberInfo& member : layout.members) {
            member.name = in_.String("a member name");
        }
        CheckNamesUnique(layout, countAt);
        if (typed) {
            for (MemberInfo& member : layout.members) {
                const std::size_t at = in_.Offset();
                const uint8_t raw = in_.Byte("a member type");
                if (raw > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    ByteReader::FailAt(at, "member type " + TypeName(raw) + " is not known");
                }
                member.type = static_cast<BinaryType>(raw);
            }
            for (MemberInfo& member : layout.members) ReadAdditionalInfo(member.type, member.primitive);
        }
        out_.layouts.push_back(std::move(layout));
        return static_cast<uint32_t>(out_.layouts.size() - 1);
    }

    static void CheckNamesUnique(const ClassLayout& layout, std::size_t at) {
        const auto fail = [&](std::string_view name) {
            ByteReader::FailAt(at, "class " + std::string(layout.name) + " names member " + std::string(name) + " twice");
        };
        const auto& members = layout.members;
        if (members.size() <= 16) {  // the usual case, without allocating
            for (std::size_t i = 0; i < members.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (members[j].name == members[i].name) fail(members[i].name);
                }
            }
            return;
        }
        std::vector<std::string_view> names;
        names.reserve(members.size());
        for (const MemberInfo& member : members) names.push_back(member.name);
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end()) fail(*twice);
    }

    void ReadAdditionalInfo(BinaryType type, PrimitiveType& primitive) {
        switch (type) {
            case BinaryType::Primitive:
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

    uint32_t AddObject(Object object) {
        if (object.id == 0) ByteReader::FailAt(object.offset, "object id 0 is not valid");
        out_.objects.push_back(std::move(object));
        return static_cast<uint32_t>(out_.objects.size() - 1);
    }

    void AddClassObject(int32_t id, uint32_t layout, std::size_t start) {
        Object object;
        object.kind = Object::Kind::Class;
        object.id = id;
        object.layout = layout;
        object.offset = start;
        const std::size_t memberCount = out_.layouts[layout].members.size();
        object.values.reserve(std::min(memberCount, kMaxReserve));
        const uint32_t index = AddObject(std::move(object));
        layoutOfId_[id] = layout;
        if (memberCount > 0) stack_.push_back({index, 0});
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
                const auto found = layoutOfId_.find(metadataId);
                if (found == layoutOfId_.end()) {
                    ByteReader::FailAt(metaAt, "metadata id " + std::to_string(metadataId) +
                                                   " names no earlier class record");
                }
                AddClassObject(id, found->second, start);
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
                if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                    const std::size_t at = in_.Offset();
                    CheckLibrary(in_.Int32("a library id"), at);
                }
                AddClassObject(id, layout, start);
                return id;
            }
            case RecordType::BinaryObjectString: {
                Object object;
                object.kind = Object::Kind::String;
                object.id = in_.Int32("an object id");
                object.offset = start;
                object.text = in_.String("a string value");
                AddObject(std::move(object));
                return out_.objects.back().id;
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
        PrimitiveType primitive = PrimitiveType::Null;
        ReadAdditionalInfo(elementType, primitive);
        if (elementType == BinaryType::Primitive) return AddPrimitiveArray(id, length, primitive, start);
        return AddObjectArray(id, length, start);
    }

    int32_t AddPrimitiveArray(int32_t id, int32_t length, PrimitiveType element, std::size_t start) {
        Object object;
        object.kind = Object::Kind::PrimitiveArray;
        object.elementType = element;
        object.id = id;
        object.length = length;
        object.offset = start;
        const int size = FixedSize(element);
        if (size > 0) {
            const uint64_t bytes = uint64_t(length) * uint64_t(size);
            if (bytes > in_.Left()) {
                in_.Fail("array of " + std::to_string(length) + " elements is larger than what is left (" +
                         std::to_string(in_.Left()) + " bytes)");
            }
            object.text = in_.Raw(static_cast<std::size_t>(bytes), "array elements");
        } else {
            // Variable-size elements take at least one byte each.
            if (static_cast<std::size_t>(length) > in_.Left()) {
                in_.Fail("array of " + std::to_string(length) + " elements is larger than what is left");
            }
            for (int32_t i = 0; i < length; ++i) ReadPrimitive(element);
        }
        AddObject(std::move(object));
        return id;
    }

    int32_t AddObjectArray(int32_t id, int32_t length, std::size_t start) {
        Object object;
        object.kind = Object::Kind::ObjectArray;
        object.id = id;
        object.length = length;
        object.offset = start;
        object.values.reserve(std::min(static_cast<std::size_t>(length), kMaxReserve));
        const uint32_t index = AddObject(std::move(object));
        if (length > 0) stack_.push_back({index, 0});
        return id;
    }

    // Reads the next member value or array slot of the object on top of the stack.
    void FillTopFrame() {
        const Frame frame = stack_.back();
        const Object& object = out_.objects[frame.object];
        const bool isClass = object.kind == Object::Kind::Class;
        const int64_t total = isClass ? static_cast<int64_t>(out_.layouts[object.layout].members.size()) : object.length;
        if (frame.filled >= total) {
            stack_.pop_back();
            return;
        }
        if (isClass) {
            const MemberInfo& member = out_.layouts[object.layout].members[static_cast<std::size_t>(frame.filled)];
            if (member.type == BinaryType::Primitive) {
                const Value value = ReadPrimitive(member.primitive);
                Append(frame.object, value, 1);
                return;
            }
        }
        ReadValueRecord(frame.object, isClass ? 1 : total - frame.filled);
    }

    // Stores a value of the object being filled (the top of the stack).
    void Append(uint32_t objectIndex, Value value, int64_t slots) {
        out_.objects[objectIndex].values.push_back(value);
        stack_.back().filled += slots;
    }

    // A value given as a record: a reference, a null, a boxed primitive, or an
    // object written in place. `slotsLeft` > 1 only inside arrays, where null
    // runs are allowed.
    void ReadValueRecord(uint32_t parent, int64_t slotsLeft) {
        const bool inArray = out_.objects[parent].kind == Object::Kind::ObjectArray;
        while (true) {
            const std::size_t start = in_.Offset();
            const uint8_t type = in_.Byte("a value record");
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::MemberReference: {
                    Value value;
                    value.kind = Value::Kind::Reference;
                    value.number = in_.Int32("a referenced id");
                    Append(parent, value, 1);
                    return;
                }
                case RecordType::ObjectNull: Append(parent, Value{}, 1); return;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) ByteReader::FailAt(start, "a run of nulls can only stand inside an array");
                    const int32_t count = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)
                                              ? in_.Byte("a null count")
                                              : in_.Count("a null count");
                    if (count > slotsLeft) {
                        ByteReader::FailAt(start, std::to_string(count) + " nulls overrun the array (" +
                                                      std::to_string(slotsLeft) + " slots left)");
                    }
                    Value value;
                    value.number = count;
                    Append(parent, value, count);
                    return;
                }
                case RecordType::MemberPrimitiveTyped: {
                    const PrimitiveType primitive = ReadPrimitiveType("a boxed value");
                    Append(parent, ReadPrimitive(primitive), 1);
                    return;
                }
                default: break;
            }
            if (!DefinesObject(type)) {
                ByteReader::FailAt(start, "record type " + TypeName(type) + " cannot stand inside an object");
            }
            // An object written in place: the parent refers to it by id. The
            // slot is counted before the object's own values are read.
            Value value;
            value.kind = Value::Kind::Reference;
            const std::size_t parentFrames = stack_.size();
            const int32_t id = ReadObjectRecord(static_cast<RecordType>(type), start);
            value.number = id;
            out_.objects[parent].values.push_back(value);
            stack_[parentFrames - 1].filled += 1;
            return;
        }
    }

    void IndexObjects() {
        auto& byId = out_.byId;
        byId.reserve(out_.objects.size());
        for (uint32_t i = 0; i < out_.objects.size(); ++i) byId.emplace_back(out_.objects[i].id, i);
        std::sort(byId.begin(), byId.end());
        for (std::size_t i = 1; i < byId.size(); ++i) {
            if (byId[i].first == byId[i - 1].first) {
                const Object& second = out_.objects[std::max(byId[i].second, byId[i - 1].second)];
                ByteReader::FailAt(second.offset, "object id " + std::to_string(second.id) + " is used twice");
            }
        }
    }

    ByteReader in_;
    ParsedStream out_;
    std::vector<Frame> stack_;
    std::unordered_set<int32_t> libraries_;
    std::unordered_map<int32_t, uint32_t> layoutOfId_;  // class object id -> its layout
};

}  // namespace

const Object* ParsedStream::Find(int32_t id) const {
    const auto found = std::lower_bound(byId.begin(), byId.end(), std::pair<int32_t, uint32_t>{id, 0});
    if (found == byId.end() || found->first != id) return nullptr;
    return &objects[found->second];
}

ParsedStream ParseStream(std::span<const uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace nrbf::detail
