#pragma once

// GS::HashTable: a hash table that iterates in insertion order, so that anything built from it
// comes out in a repeatable order.

#include "GSRoot/Definitions.hpp"

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace GS {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class HashTable {
public:
    using Entry = std::pair<Key, Value>;

    // Adds the pair when the key is new; answers false and changes nothing otherwise.
    bool Add(const Key& key, const Value& value)
    {
        if (index_.count(key) != 0)
            return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, value);
        return true;
    }

    // Adds or replaces; a replaced value keeps its place in the order.
    void Put(const Key& key, const Value& value)
    {
        auto found = index_.find(key);
        if (found == index_.end()) {
            Add(key, value);
            return;
        }
        entries_[found->second].second = value;
    }

    bool ContainsKey(const Key& key) const { return index_.count(key) != 0; }

    // Answers false and leaves the value unchanged when the key is absent.
    bool Get(const Key& key, Value* value) const
    {
        auto found = index_.find(key);
        if (found == index_.end())
            return false;
        if (value != nullptr)
            *value = entries_[found->second].second;
        return true;
    }

    const Value* GetPtr(const Key& key) const
    {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    Value* GetPtr(const Key& key)
    {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    bool Delete(const Key& key)
    {
        auto found = index_.find(key);
        if (found == index_.end())
            return false;
        const std::size_t position = found->second;
        index_.erase(found);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [k, i] : index_)
            if (i > position)
                --i;
        return true;
    }

    void Clear()
    {
        index_.clear();
        entries_.clear();
    }

    USize GetSize() const { return static_cast<USize>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }

    // Iteration yields the pairs in insertion order; keys stay read-only.
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

private:
    std::unordered_map<Key, std::size_t, Hash> index_;
    std::vector<Entry> entries_;
};

}  // namespace GS
