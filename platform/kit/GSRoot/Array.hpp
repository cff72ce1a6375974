/*
 * Wraps a single std::vector and passes calls straight to it, adding 32-bit sizes and indexes and
 * the kit's method names. Items are stored, ordered and freed by the vector, so its rules for
 * growth and for iterators hold here too. Transform builds a second array through the same public
 * calls, and AsStdVector opens the storage itself to code that wants the standard type.
 */
#pragma once

// GS::Array: the kit's growable array.

#include "GSRoot/Definitions.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace GS {

template <typename T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}
    explicit Array(std::vector<T> items) : items_(std::move(items)) {}

    USize GetSize() const { return static_cast<USize>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void Push(const T& item) { items_.push_back(item); }
    void Push(T&& item) { items_.push_back(std::move(item)); }
    template <typename... Args>
    T& PushNew(Args&&... args)
    {
        // The reference stays good only until the array next grows past its capacity, since growth
        // moves the items.
        return items_.emplace_back(std::forward<Args>(args)...);
    }
    // An index equal to GetSize() appends; a smaller one shifts the items from there on up one
    // place.
    void Insert(UIndex index, const T& item) { items_.insert(items_.begin() + index, item); }
    void Delete(UIndex index) { items_.erase(items_.begin() + index); }
    void DeleteLast() { items_.pop_back(); }
    void Clear() { items_.clear(); }
    // Growing adds value-initialized items, zero for numbers; shrinking destroys the items at the
    // end.
    void SetSize(USize size) { items_.resize(size); }
    void EnsureCapacity(USize capacity) { items_.reserve(capacity); }

    T& operator[](UIndex index) { return items_[index]; }
    const T& operator[](UIndex index) const { return items_[index]; }
    T& GetFirst() { return items_.front(); }
    const T& GetFirst() const { return items_.front(); }
    T& GetLast() { return items_.back(); }
    const T& GetLast() const { return items_.back(); }

    bool Contains(const T& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }

    // Maps every item through the function, keeping length and order.
    template <typename Function>
    auto Transform(Function&& function) const -> Array<std::decay_t<decltype(function(std::declval<const T&>()))>>
    {
        Array<std::decay_t<decltype(function(std::declval<const T&>()))>> result;
        // One allocation up front, so the pushes below do not move results already made.
        result.EnsureCapacity(GetSize());
        for (const T& item : items_)
            result.Push(function(item));
        return result;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    std::vector<T>& AsStdVector() { return items_; }
    const std::vector<T>& AsStdVector() const { return items_; }

    friend bool operator==(const Array& a, const Array& b) = default;

private:
    std::vector<T> items_;
};

}  // namespace GS
