#pragma once

// GS::HashSet: a set of keys kept in a hash table; iterates in insertion order, as HashTable.

#include "GSRoot/Definitions.hpp"

#include <functional>
#include <unordered_set>
#include <vector>

namespace GS {

template <typename Key, typename Hash = std::hash<Key>>
class HashSet {
public:
    // Answers false and changes nothing when the key is there already.
    bool Add(const Key& key)
    {
        if (!index_.insert(key).second)
            return false;
        order_.push_back(key);
        return true;
    }

    bool Contains(const Key& key) const { return index_.count(key) != 0; }
    USize GetSize() const { return static_cast<USize>(order_.size()); }
    bool IsEmpty() const { return order_.empty(); }

    void Clear()
    {
        index_.clear();
        order_.clear();
    }

    auto begin() const { return order_.cbegin(); }
    auto end() const { return order_.cend(); }

private:
    std::unordered_set<Key, Hash> index_;
    std::vector<Key> order_;
};

}  // namespace GS
