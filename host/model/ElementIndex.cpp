#include "model/ElementIndex.hpp"

#include <algorithm>
#include <cstring>

namespace HostModel {

namespace {

constexpr std::size_t kMinimumSlots = 16;

}  // namespace

std::size_t ElementIndex::SlotOf(const API_Guid& guid) const
{
    // Both halves of the identifier folded and mixed, so that the low bits the table uses depend
    // on all of it.
    UInt64 halves[2];
    std::memcpy(halves, &guid, sizeof halves);
    UInt64 value = halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull);
    value ^= value >> 32;
    value *= 0xD6E8FEB86659FD93ull;
    value ^= value >> 32;
    return static_cast<std::size_t>(value) & mask_;
}

void ElementIndex::Rehash(std::size_t slotCount)
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slotCount, Slot{});
    mask_ = slotCount - 1;
    for (const Slot& entry : old) {
        if (entry.position == kNone)
            continue;
        std::size_t slot = SlotOf(entry.guid);
        while (slots_[slot].position != kNone)
            slot = (slot + 1) & mask_;
        slots_[slot] = entry;
    }
}

void ElementIndex::Reserve(std::size_t elements)
{
    // At most half full.
    std::size_t slotCount = kMinimumSlots;
    while (slotCount < 2 * elements)
        slotCount *= 2;
    if (slotCount > slots_.size())
        Rehash(slotCount);
}

void ElementIndex::Set(const API_Guid& guid, std::size_t position)
{
    if (2 * (entries_ + 1) > slots_.size())
        Reserve(entries_ + 1);
    std::size_t slot = SlotOf(guid);
    while (slots_[slot].position != kNone && !(slots_[slot].guid == guid))
        slot = (slot + 1) & mask_;
    if (slots_[slot].position == kNone) {
        slots_[slot].guid = guid;
        ++entries_;
    }
    slots_[slot].position = position;
}

void ElementIndex::Erase(const API_Guid& guid)
{
    if (slots_.empty())
        return;
    std::size_t slot = SlotOf(guid);
    while (!(slots_[slot].guid == guid)) {
        if (slots_[slot].position == kNone)
            return;
        slot = (slot + 1) & mask_;
    }
    if (slots_[slot].position == kNone)
        return;
    // Close the gap: each later entry of the run that may sit in the freed slot moves back into
    // it, so that no lookup stops short of its entry.
    std::size_t free = slot;
    for (std::size_t next = (free + 1) & mask_; slots_[next].position != kNone; next = (next + 1) & mask_) {
        const std::size_t home = SlotOf(slots_[next].guid);
        // The entry may move when its home slot is not in the cyclic range (free, next].
        const bool homeBetween = free <= next ? (free < home && home <= next) : (free < home || home <= next);
        if (!homeBetween) {
            slots_[free] = slots_[next];
            free = next;
        }
    }
    slots_[free] = Slot{};
    --entries_;
}

void ElementIndex::Clear()
{
    std::fill(slots_.begin(), slots_.end(), Slot{});
    entries_ = 0;
}

}  // namespace HostModel
