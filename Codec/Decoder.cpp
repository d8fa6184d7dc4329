/*
 * Turns a parsed object table into typed save records, or into an Error that says where the data
 * went wrong. Each public function passes a reader to Decode, which parses the bytes, builds a
 * Resolver over the result and runs the reader on it. The reader checks the root's class and
 * member names, then has the Resolver follow references into lists, strings and entries. Failures
 * travel as a thrown Malformed that Decode alone catches. One byte budget, kept in the Resolver,
 * is shared by all the strings and list objects of a decode.
 */
#include "Codec/Decoder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Codec/NrbfFormat.h"
#include "Codec/StreamParser.h"

// The second half of decoding: from the parsed object table to the records,
// starting at the root and following references. The record shapes are fixed
// and no kind of object leads back to a kind above it (root -> list -> array
// -> entry -> string), so the walk is a fixed number of levels deep and a
// reference cycle always shows up as an object of the wrong kind.

namespace nrbf {
namespace {

using detail::Malformed;
using detail::Object;
using detail::ParsedStream;
using detail::Value;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Where a value sits ("SaveData.charas._items[2]"), built into text only when
// a message needs it.
class Where {
public:
    explicit Where(std::string_view name) : name_(name) {}
    Where(const Where& parent, std::string_view member) : parent_(&parent), name_(member) {}
    Where(const Where& parent, int64_t index) : parent_(&parent), index_(index) {}

    // Builds the path from the root down by recursion: "SaveData", then ".charas", then "._items",
    // then "[2]". The root has no text before it, so it gets no dot.
    std::string Text() const {
        std::string text = parent_ ? parent_->Text() : std::string();
        if (index_ >= 0) return text + "[" + std::to_string(index_) + "]";
        return text.empty() ? std::string(name_) : text + "." + std::string(name_);
    }

private:
    // Parent and name are borrowed, not copied, so a Where must not outlive either. Passing a
    // temporary Where down a call is fine, because it lives until the full expression ends.
    const Where* parent_ = nullptr;
    std::string_view name_;
    // Index 0 is a real position, so -1 marks a Where that has a name instead.
    int64_t index_ = -1;
};

// Follows references through one parsed stream and checks the kind, class and members of what it
// meets before reading values. It holds the budget and the entry layout cache, so one instance
// serves exactly one decode.
class Resolver {
public:
    // An input of 1000 bytes may expand to 4 * 1000 + 4096 = 8096 charged bytes. The fixed part
    // leaves room for a tiny stream, whose strings and entries take more memory than their encoded
    // form.
    Resolver(const ParsedStream& stream, std::size_t inputSize)
        : stream_(stream), budget_(4 * inputSize + 4096) {}

    [[noreturn]] static void Fail(const std::string& message) { throw Malformed{message}; }

    // The root object; it must be a class object.
    const Object& RootObject() const {
        const Object* root = stream_.Find(stream_.rootId);
        if (root == nullptr) Fail("the root object " + std::to_string(stream_.rootId) + " is not in the stream");
        if (root->kind != Object::Kind::Class) Fail("the root is " + KindName(*root) + ", not a record");
        return *root;
    }

    const Object& Root(std::string_view className) const {
        const Object& root = RootObject();
        if (ClassName(root) != className) Fail("the root is a " + Quoted(ClassName(root)) + ", not a " + Quoted(className));
        return root;
    }

    // Valid only for an object of kind Class, since the layout number is used as an index
    // unchecked. Callers test the kind first.
    std::string_view ClassName(const Object& object) const { return stream_.layouts[object.layout].name; }

    // Checks that `object` has exactly the members `names`, in any order.
    void ExpectMembers(const Object& object, std::initializer_list<std::string_view> names, const Where& where) const {
        ExpectMembers(object, std::span<const std::string_view>(names.begin(), names.size()), where);
    }

    void ExpectMembers(const Object& object, std::span<const std::string_view> names, const Where& where) const {
        const auto members = stream_.Members(object);
        // An equal count plus the presence of each wanted name means an exact match, as long as
        // names has no duplicates. The two lists of text are built only on a mismatch.
        bool same = members.size() == names.size();
        for (const std::string_view name : names) same = same && IndexOfMember(object, name) >= 0;
        if (same) return;
        std::string have;
        for (const auto& member : members) have += (have.empty() ? "" : ", ") + std::string(member.name);
        std::string want;
        for (const std::string_view name : names) want += (want.empty() ? "" : ", ") + std::string(name);
        Fail(where.Text() + " (" + Quoted(ClassName(object)) + ") has members (" + have + "), expected (" + want + ")");
    }

    // Only after ExpectMembers has checked that `name` is there.
    const Value& Member(const Object& object, std::string_view name) const {
        // A missing name would give index -1, which the cast turns into a huge subscript.
        return stream_.Values(object)[static_cast<std::size_t>(IndexOfMember(object, name))];
    }

    int32_t Int32Member(const Object& object, std::string_view name, const Where& where) const {
        return Int32Value(Member(object, name), name, where);
    }

    bool BoolMember(const Object& object, std::string_view name, const Where& where) const {
        return BoolValue(Member(object, name), name, where);
    }

    // The value of member `name` of the record at `where`.
    static int32_t Int32Value(const Value& value, std::string_view name, const Where& where) {
        if (value.kind != Value::Kind::Int32) Fail(Where(where, name).Text() + " is not an Int32");
        return value.number;
    }

    static bool BoolValue(const Value& value, std::string_view name, const Where& where) {
        if (value.kind != Value::Kind::Boolean) Fail(Where(where, name).Text() + " is not a Boolean");
        return value.number != 0;
    }

    // A null string member reads as "".
    std::string_view StringValue(const Value& value, std::string_view name, const Where& where) {
        // Returns before String is called, so a null costs nothing from the budget.
        if (value.kind == Value::Kind::Null) return {};
        return String(value, Where(where, name));
    }

    // The text of the string `value` refers to, charged as a copy: callers
    // copy it straight into the string the result keeps.
    std::string_view String(const Value& value, const Where& where) {
        const Object& object = Deref(value, where);
        if (object.kind != Object::Kind::String) Fail(where.Text() + " refers to " + KindName(object) + ", not a string");
        // Charged per reference, not per object: a 1000-byte string named by 50 slots costs more
        // than 50,000 bytes although the stream holds it once.
        Charge(object.text.size() + sizeof(std::string));
        return object.text;
    }

    const Object& ClassObject(const Value& value, std::string_view className, const Where& where) const {
        const Object& object = Deref(value, where);
        CheckClass(object, className, where);
        return object;
    }

    // `object`, which `where` refers to, must be a `className`.
    void CheckClass(const Object& object, std::string_view className, const Where& where) const {
        if (object.kind != Object::Kind::Class || ClassName(object) != className) {
            Fail(where.Text() + " refers to " + KindName(object) + ", not a " + Quoted(className));
        }
    }

    // Reads the list's elements from the raw bytes of its backing array. Only the first size slots
    // are decoded; the array's full length is passed on as the capacity.
    TrackedList<int32_t> IntList(const Value& value, const Where& where) {
        int32_t size = 0;
        int32_t version = 0;
        const Object& items = ListItems(value, kIntListType, where, size, version);
        if (items.kind != Object::Kind::PrimitiveArray || items.elementType != PrimitiveType::Int32) {
            Fail(Where(where, "_items").Text() + " refers to " + KindName(items) + ", not an Int32 array");
        }
        // Has to come before the allocation: a negative size cast to size_t would ask for an
        // enormous vector, and one above the array's length would read past its bytes.
        CheckSize(size, items, where);
        std::vector<int32_t> elements(static_cast<std::size_t>(size));
        const auto* raw = reinterpret_cast<const uint8_t*>(items.text.data());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const uint8_t* at = raw + 4 * i;
            // The lowest byte comes first, whatever the machine's own byte order: bytes 44, 1, 0,
            // 0 give 44 + 256 = 300. Widening to uint32_t before the shift keeps a top byte of 128
            // or more from overflowing a signed int.
            elements[i] = static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                                               uint32_t{at[3]} << 24);
        }
        return Stored(std::move(elements), items.length, version, where);
    }

    TrackedList<std::string> StringList(const Value& value, const Where& where) {
        return ObjectList<std::string>(value, kStringListType, where,
                                       [&](const Value& slot, const Where& at, std::vector<std::string>& out) {
                                           // The view String returns points into the stream;
                                           // building the std::string here makes the copy that was
                                           // charged for.
                                           out.emplace_back(String(slot, at));
                                       });
    }

    TrackedList<PlayerData> EntryList(const Value& value, const Where& where) {
        return ObjectList<PlayerData>(value, kEntryListType, where,
                                      [&](const Value& slot, const Where& at, std::vector<PlayerData>& out) {
                                          Entry(slot, at, out);
                                      });
    }

private:
    int IndexOfMember(const Object& object, std::string_view name) const {
        const auto members = stream_.Members(object);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].name == name) return static_cast<int>(i);
        }
        // ExpectMembers takes this as a missing member; the other callers rely on its check having
        // passed.
        return -1;
    }

    std::string KindName(const Object& object) const {
        switch (object.kind) {
            case Object::Kind::Class: return "a " + Quoted(ClassName(object));
            case Object::Kind::String: return "a string";
            case Object::Kind::PrimitiveArray: return "a primitive array";
            case Object::Kind::ObjectArray: return "an object array";
        }
        // Reached only if kind holds a value outside the cases above, so the message still has
        // some text.
        return "an object";
    }

    // Turns a reference into its object and fails on a null, on a primitive and on an id the
    // stream does not hold. The kind of the object found is left for the caller to check.
    const Object& Deref(const Value& value, const Where& where) const {
        if (value.kind == Value::Kind::Null) Fail(where.Text() + " is null");
        if (value.kind != Value::Kind::Reference) Fail(where.Text() + " holds a primitive where an object belongs");
        const Object* object = stream_.Find(value.number);
        if (object == nullptr) {
            Fail(where.Text() + " refers to object " + std::to_string(value.number) + ", which is not in the stream");
        }
        return *object;
    }

    // Shared references could otherwise make a small stream decode to a huge value.
    void Charge(std::size_t bytes) {
        // Compared before subtracting, because budget_ is unsigned and would wrap round to a huge
        // allowance.
        if (bytes > budget_) Fail("the stream refers to the same data so often that it expands far beyond its size");
        budget_ -= bytes;
    }

    // Checks the list object itself and hands back its backing array, with size and version as
    // output. Neither the array's kind nor the size is checked here, so callers do both before
    // they read elements.
    const Object& ListItems(const Value& value, std::string_view listType, const Where& where, int32_t& size,
                            int32_t& version) const {
        const Object& list = ClassObject(value, listType, where);
        ExpectMembers(list, {"_items", "_size", "_version"}, where);
        size = Int32Member(list, "_size", where);
        version = Int32Member(list, "_version", where);
        return Deref(Member(list, "_items"), Where(where, "_items"));
    }

    static void CheckSize(int32_t size, const Object& items, const Where& where) {
        if (size < 0) Fail(where.Text() + "._size is negative (" + std::to_string(size) + ")");
        // Equal is allowed: with 4 slots a size of 4 is a full list, and 5 fails.
        if (size > items.length) {
            Fail(where.Text() + "._size " + std::to_string(size) + " is larger than its backing array (" +
                 std::to_string(items.length) + " slots)");
        }
    }

    template <class T>
    static TrackedList<T> Stored(std::vector<T> elements, int32_t capacity, int32_t version, const Where& where) {
        // FromStored can refuse the combination; the result is tested before it is dereferenced,
        // so a refusal becomes a decode failure.
        auto list = TrackedList<T>::FromStored(std::move(elements), capacity, version);
        if (!list) Fail(where.Text() + " does not fit its backing array");
        return std::move(*list);
    }

    // Shared walk for lists whose elements are objects. readElement must append exactly one
    // element to the vector it is given, so that slot stays equal to the number of elements read.
    template <class T, class ReadElement>
    TrackedList<T> ObjectList(const Value& value, std::string_view listType, const Where& where,
                              ReadElement readElement) {
        int32_t size = 0;
        int32_t version = 0;
        const Object& items = ListItems(value, listType, where, size, version);
        const Where itemsWhere(where, "_items");
        if (items.kind != Object::Kind::ObjectArray) {
            Fail(itemsWhere.Text() + " refers to " + KindName(items) + ", not an object array");
        }
        CheckSize(size, items, where);
        const auto slots = stream_.Values(items);
        std::vector<T> elements;
        // One stored value can stand for a whole run of nulls, so slots may be far fewer than the
        // array's length. Taking the smaller number keeps a large claimed size from reserving
        // memory for elements that are not there.
        elements.reserve(std::min(static_cast<std::size_t>(size), slots.size()));
        int64_t slot = 0;
        for (const Value& element : slots) {
            // Slots from size onward are the list's spare capacity and are not looked at, so nulls
            // there are accepted.
            if (slot >= size) break;
            // For a null, number is the length of its run. With size 3, a run that starts at slot
            // 2 fails, while one that starts at slot 3 is never reached.
            if (element.kind == Value::Kind::Null && element.number > 0) {
                Fail(Where(itemsWhere, slot).Text() + " is null, inside the list's " + std::to_string(size) +
                     " elements");
            }
            if (element.kind == Value::Kind::Null) continue;  // a run of no nulls
            // Pays for the element itself; the text of its strings is charged separately in
            // String.
            Charge(sizeof(T));
            readElement(element, Where(itemsWhere, slot), elements);
            ++slot;
        }
        return Stored(std::move(elements), items.length, version, where);
    }

    // Reads the entry into a new last element of `out`.
    void Entry(const Value& value, const Where& where, std::vector<PlayerData>& out) {
        // The order here fixes the meaning of entryMembers_: position 0 is playerID and position 4
        // is hasBook, whatever order the stream stores them in.
        static constexpr std::array<std::string_view, 5> kMembers = {"playerID", "charaNum", "costTime", "worldTime",
                                                                     "hasBook"};
        const Object& entry = Deref(value, where);
        // The entries of a list usually share one layout, so its class and
        // member names are checked and looked up once.
        if (entry.kind != Object::Kind::Class || entry.layout != entryLayout_) {
            CheckClass(entry, kPlayerDataClass, where);
            ExpectMembers(entry, kMembers, where);
            for (std::size_t i = 0; i < kMembers.size(); ++i) {
                // ExpectMembers has just confirmed each name, so -1 cannot reach this cast.
                entryMembers_[i] = static_cast<uint32_t>(IndexOfMember(entry, kMembers[i]));
            }
            // Set last: a failed check throws before this line, so the cache never names a layout
            // that did not pass.
            entryLayout_ = entry.layout;
        }
        const std::span<const Value> values = stream_.Values(entry);
        PlayerData& data = out.emplace_back();
        // Appending to the new, empty strings is their assignment, on a
        // shorter path than operator=.
        data.playerID.append(StringValue(values[entryMembers_[0]], kMembers[0], where));
        // Names are checked once per layout, but the kind of each value is checked for every
        // entry.
        data.charaNum = Int32Value(values[entryMembers_[1]], kMembers[1], where);
        data.costTime = Int32Value(values[entryMembers_[2]], kMembers[2], where);
        data.worldTime.append(StringValue(values[entryMembers_[3]], kMembers[3], where));
        data.hasBook = BoolValue(values[entryMembers_[4]], kMembers[4], where);
    }

    // Borrowed from Decode, where the stream is declared before the Resolver and so outlives it.
    const ParsedStream& stream_;
    std::size_t budget_;
    uint32_t entryLayout_ = 0xFFFFFFFFu;    // the layout entryMembers_ was found in
    std::array<uint32_t, 5> entryMembers_{};  // where each of Entry's kMembers is in it
};

// --- one reader per root kind ---

int32_t ReadBoxedInt(Resolver& resolver) {
    // Root settles the class and ExpectMembers the names, in that order, before Member may be
    // used. The other readers follow the same steps.
    const Object& root = resolver.Root(kBoxedIntClass);
    const Where where(kBoxedIntClass);
    resolver.ExpectMembers(root, {kBoxedIntMember}, where);
    return resolver.Int32Member(root, kBoxedIntMember, where);
}

IntListData ReadIntListData(Resolver& resolver) {
    const Object& root = resolver.Root(kIntListDataClass);
    const Where where(kIntListDataClass);
    resolver.ExpectMembers(root, {"list"}, where);
    return IntListData(resolver.IntList(resolver.Member(root, "list"), Where(where, "list")));
}

SaveData ReadSaveData(Resolver& resolver) {
    const Object& root = resolver.Root(kSaveDataClass);
    const Where where(kSaveDataClass);
    resolver.ExpectMembers(root, {"endings", "charas", "time", "hasBook"}, where);
    // Each member goes into a local first, so they are read, and the first failure is reported, in
    // this order. The order in which constructor arguments are evaluated is not fixed.
    TrackedList<int32_t> endings = resolver.IntList(resolver.Member(root, "endings"), Where(where, "endings"));
    TrackedList<std::string> charas = resolver.StringList(resolver.Member(root, "charas"), Where(where, "charas"));
    const int32_t time = resolver.Int32Member(root, "time", where);
    const bool hasBook = resolver.BoolMember(root, "hasBook", where);
    return SaveData(std::move(endings), std::move(charas), time, hasBook);
}

RankingListData ReadRankingListData(Resolver& resolver) {
    const Object& root = resolver.Root(kRankingListDataClass);
    const Where where(kRankingListDataClass);
    resolver.ExpectMembers(root, {"list"}, where);
    return RankingListData(resolver.EntryList(resolver.Member(root, "list"), Where(where, "list")));
}

SavedValue ReadAny(Resolver& resolver) {
    // Uses RootObject instead of Root because the class is not known yet. The chosen reader then
    // fetches and checks the root again.
    const std::string_view name = resolver.ClassName(resolver.RootObject());
    if (name == kBoxedIntClass) return ReadBoxedInt(resolver);
    if (name == kIntListDataClass) return ReadIntListData(resolver);
    if (name == kSaveDataClass) return ReadSaveData(resolver);
    if (name == kRankingListDataClass) return ReadRankingListData(resolver);
    // Fail is marked noreturn, so no return statement has to follow.
    Resolver::Fail("the root is a " + Quoted(name) + ", which is not a save record");
}

// The result type follows from what the reader returns. Records own copies of their strings and
// numbers, so they stay valid after the stream and the Resolver are destroyed on return.
template <class Read>
auto Decode(std::span<const uint8_t> bytes, Read read) -> Result<decltype(read(std::declval<Resolver&>()))> {
    try {
        const ParsedStream stream(bytes);
        Resolver resolver(stream, bytes.size());
        return read(resolver);
    } catch (const Malformed& malformed) {
        // Covers failures thrown while parsing as well as while resolving, since both happen
        // inside the try block.
        return Error{malformed.message};
    } catch (const std::bad_alloc&) {
        // A failed allocation is reported like bad data. Other exception types pass through to the
        // caller.
        return Error{"not enough memory to read the stream"};
    }
}

}  // namespace

// A stream whose root is one of the other records gives an Error that names both classes, as in
// the three functions after it.
Result<int32_t> DecodeInt32(std::span<const uint8_t> bytes) { return Decode(bytes, ReadBoxedInt); }

Result<IntListData> DecodeIntListData(std::span<const uint8_t> bytes) { return Decode(bytes, ReadIntListData); }

Result<SaveData> DecodeSaveData(std::span<const uint8_t> bytes) { return Decode(bytes, ReadSaveData); }

Result<RankingListData> DecodeRankingListData(std::span<const uint8_t> bytes) {
    return Decode(bytes, ReadRankingListData);
}

// For callers that do not know the record kind beforehand: the root's class name decides which
// alternative SavedValue holds.
Result<SavedValue> DecodeAny(std::span<const uint8_t> bytes) { return Decode(bytes, ReadAny); }

}  // namespace nrbf
