#pragma once

// The element store's index: each element identifier with the element's position in the store,
// in one flat open-addressed table (linear probing), so that a lookup reads one or two adjacent
// slots instead of following a node per entry.

#include "ApiTypes.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace HostModel {

class ElementIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    ElementIndex() = default;
    ElementIndex(const ElementIndex&) = default;
    ElementIndex& operator=(const ElementIndex&) = default;
    // A table moved from is left empty.
    ElementIndex(ElementIndex&& other) noexcept { *this = std::move(other); }
    ElementIndex& operator=(ElementIndex&& other) noexcept
    {
        if (this != &other) {
            slots_ = std::move(other.slots_);
            mask_ = other.mask_;
            entries_ = other.entries_;
            other.slots_.clear();
            other.mask_ = 0;
            other.entries_ = 0;
        }
        return *this;
    }

    // The position of the element, or kNone.
    std::size_t Find(const API_Guid& guid) const
    {
        if (slots_.empty())
            return kNone;
        for (std::size_t slot = SlotOf(guid);; slot = (slot + 1) & mask_) {
            const Slot& entry = slots_[slot];
            if (entry.position == kNone)
                return kNone;
            if (entry.guid == guid)
                return entry.position;
        }
    }
    bool Contains(const API_Guid& guid) const { return Find(guid) != kNone; }
    std::size_t Size() const { return entries_; }

    // Sets the element's position, adding the element when it has none.
    void Set(const API_Guid& guid, std::size_t position);
    void Erase(const API_Guid& guid);
    // Room for this many elements without growing.
    void Reserve(std::size_t elements);
    void Clear();

private:
    struct Slot {
        API_Guid guid{};
        std::size_t position = kNone;  // kNone: a free slot
    };

    std::size_t SlotOf(const API_Guid& guid) const;
    void Rehash(std::size_t slotCount);

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t entries_ = 0;
};

}  // namespace HostModel
