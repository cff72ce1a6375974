#pragma once

// A list of entries that each carry an identifier ("guid"), kept in the order they were added and
// found by identifier through an index. A removed entry is only marked until the whole list is
// next read, when the list closes up: a request that removes n of n entries then costs n, not
// n * n moves of the entries behind each one. An identifier that an entry changes in place is
// not followed: entries keep theirs.

#include "ApiTypes.hpp"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace HostModel {

template <typename Entry>
class IdentifiedList {
public:
    // Every entry in order.
    const std::vector<Entry>& All() const
    {
        CloseUp();
        return entries_;
    }

    // The first entry with the identifier; null when there is none.
    const Entry* Find(const API_Guid& guid) const
    {
        const auto found = positions_.find(guid);
        return found == positions_.end() ? nullptr : &entries_[found->second];
    }
    Entry* Find(const API_Guid& guid) { return const_cast<Entry*>(std::as_const(*this).Find(guid)); }

    void Add(Entry entry)
    {
        repeats_ = !positions_.emplace(entry.guid, entries_.size()).second || repeats_;
        entries_.push_back(std::move(entry));
        removed_.push_back(false);
    }

    // Removes every entry with the identifier; false when there is none.
    bool Remove(const API_Guid& guid)
    {
        const auto found = positions_.find(guid);
        if (found == positions_.end())
            return false;
        removed_[found->second] = true;
        ++removedCount_;
        positions_.erase(found);
        if (repeats_) {  // the later entries of the identifier go too, found by a walk
            for (std::size_t at = 0; at < entries_.size(); ++at)
                if (!removed_[at] && entries_[at].guid == guid) {
                    removed_[at] = true;
                    ++removedCount_;
                }
        }
        return true;
    }

    // Visits the entries in order, without closing the list up.
    template <typename Visit>
    void ForEach(const Visit& visit) const
    {
        for (std::size_t at = 0; at < entries_.size(); ++at)
            if (!removed_[at])
                visit(entries_[at]);
    }

private:
    void CloseUp() const
    {
        if (removedCount_ == 0)
            return;
        std::size_t kept = 0;
        for (std::size_t at = 0; at < entries_.size(); ++at)
            if (!removed_[at]) {
                if (kept != at)
                    entries_[kept] = std::move(entries_[at]);
                ++kept;
            }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
        removed_.assign(kept, false);
        removedCount_ = 0;
        positions_.clear();
        repeats_ = false;
        for (std::size_t at = 0; at < entries_.size(); ++at)
            repeats_ = !positions_.emplace(entries_[at].guid, at).second || repeats_;
    }

    mutable std::vector<Entry> entries_;
    mutable std::vector<bool> removed_;
    mutable std::size_t removedCount_ = 0;
    mutable std::unordered_map<API_Guid, std::size_t> positions_;  // of each identifier's first live entry
    mutable bool repeats_ = false;                                 // whether an identifier has more than one entry
};

}  // namespace HostModel
