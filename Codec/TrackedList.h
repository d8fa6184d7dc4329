#pragma once
// TrackedList: the list type of every list the game saves.
//
// Besides its elements it tracks the two numbers a save file carries with a
// list: the capacity of its backing array and a modification counter. Both
// follow the growth and counting rules of the list type the save files were
// first written with, so a list built by the same operations encodes to the
// same bytes:
//   - a list that never held an element has capacity 0;
//   - the first addition gives capacity 4, an addition or insertion into a
//     full list doubles it, nothing ever shrinks it;
//   - every addition, insertion, removal, Clear() and Set() adds one to
//     Version() (wrapping like a 32-bit signed int).
//
// Slots between Count() and Capacity() are empty (they read as T{} in a save
// file). They are not materialised: a list decoded from a file that claims a
// huge capacity costs memory only for its elements.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class T>
class TrackedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    /// Empty list, capacity 0, version 0.
    TrackedList() = default;

    /// Builds the list as if each value were added with Add(), in order
    /// (so {"ro_m"} has capacity 4 and version 1).
    TrackedList(std::initializer_list<T> values) {
        for (const T& value : values) Add(value);
    }

    /// Rebuilds a list from its stored state: `elements` are the first
    /// `elements.size()` slots, `capacity` the length of the backing array and
    /// `version` the modification counter. Returns nullopt when the elements do
    /// not fit the capacity or the capacity is negative.
    static std::optional<TrackedList> FromStored(std::vector<T> elements, int32_t capacity,
                                                 int32_t version) {
        if (capacity < 0 || elements.size() > static_cast<std::size_t>(capacity)) return std::nullopt;
        TrackedList list;
        list.items_ = std::move(elements);
        list.capacity_ = capacity;
        list.version_ = version;
        return list;
    }

    // --- reading ---

    /// Number of elements.
    int Count() const { return static_cast<int>(items_.size()); }
    /// Length of the backing array (>= Count()).
    int Capacity() const { return capacity_; }
    /// Modification counter.
    int32_t Version() const { return version_; }

    /// Element `index`; throws std::out_of_range unless 0 <= index < Count().
    const T& operator[](int index) const {
        CheckIndex(index, Count());
        return items_[static_cast<std::size_t>(index)];
    }

    /// True when some element equals `value`.
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    /// Index of the first element equal to `value`, or -1.
    int IndexOf(const T& value) const {
        const auto found = std::find(items_.begin(), items_.end(), value);
        return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    }

    /// Iteration over the Count() elements (not the empty slots). Any change to
    /// the list invalidates the iterators.
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // --- changing ---

    /// Appends `value`; grows a full list (0 -> 4, else doubles).
    void Add(T value) {
        if (Count() == capacity_) Grow();
        items_.push_back(std::move(value));
        Bump();
    }

    /// Inserts `value` before element `index`; 0 <= index <= Count(), else
    /// throws std::out_of_range. Grows a full list like Add().
    void Insert(int index, T value) {
        CheckIndex(index, Count() + 1);
        if (Count() == capacity_) Grow();
        items_.insert(items_.begin() + index, std::move(value));
        Bump();
    }

    /// Replaces element `index` (0 <= index < Count(), else std::out_of_range).
    void Set(int index, T value) {
        CheckIndex(index, Count());
        items_[static_cast<std::size_t>(index)] = std::move(value);
        Bump();
    }

    /// Removes element `index` (0 <= index < Count(), else std::out_of_range).
    void RemoveAt(int index) {
        CheckIndex(index, Count());
        items_.erase(items_.begin() + index);
        Bump();
    }

    /// Removes the first element equal to `value`; false (and no version change)
    /// when there is none.
    bool Remove(const T& value) {
        const int index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    /// Removes `count` elements from `index` on. Throws std::out_of_range when
    /// the range does not lie inside the list. Counts as one change, and as
    /// none when `count` is 0.
    void RemoveRange(int index, int count) {
        if (index < 0 || count < 0 || index > Count() - count) {
            throw std::out_of_range("TrackedList::RemoveRange: range outside the list");
        }
        if (count == 0) return;
        items_.erase(items_.begin() + index, items_.begin() + index + count);
        Bump();
    }

    /// Removes every element, keeping the capacity. Always counts as a change.
    void Clear() {
        items_.clear();
        Bump();
    }

    /// Same elements, capacity and version.
    friend bool operator==(const TrackedList& a, const TrackedList& b) {
        return a.capacity_ == b.capacity_ && a.version_ == b.version_ && a.items_ == b.items_;
    }

private:
    static void CheckIndex(int index, int limit) {
        if (index < 0 || index >= limit) {
            throw std::out_of_range("TrackedList: index " + std::to_string(index) +
                                    " outside 0.." + std::to_string(limit - 1));
        }
    }

    void Grow() {
        constexpr int kMaxCapacity = std::numeric_limits<int32_t>::max();
        capacity_ = capacity_ == 0 ? 4 : (capacity_ > kMaxCapacity / 2 ? kMaxCapacity : capacity_ * 2);
        items_.reserve(static_cast<std::size_t>(capacity_));
    }

    // The counter wraps instead of overflowing, as the stored 32-bit value does.
    void Bump() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }

    std::vector<T> items_;  // the Count() elements; storage reserved up to capacity_
    int capacity_ = 0;
    int32_t version_ = 0;
};
