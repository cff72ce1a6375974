#pragma once

// The element model of the open project: every element of every database, found by its
// identifier through a flat hashed index, listed in creation order; which elements each element hosts (the
// openings of a wall, the parts of a hierarchical element, the objects it owns); and the group
// tree, the relations and the solid operation links between elements. Removing an element
// takes what belongs to it along and clears every reference to it.
//
// A removed element leaves an empty place behind, which the listings skip; the places are closed
// up once they outnumber the elements, so that removing n elements one by one costs n moves of
// elements rather than n times the store. Each place carries a stamp that grows with the creation
// order, which is how an undo step finds where a removed element goes back.

#include "model/ElementGroups.hpp"
#include "model/ElementIndex.hpp"
#include "model/ElementRelations.hpp"
#include "model/Elements.hpp"
#include "model/SolidLinks.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HostModel {

// The elements of a store in creation order, skipping the places of removed ones. It holds
// while the store is not changed; reading it moves nothing. An index counts from the first element.
template <typename Item>
class ElementListing {
public:
    using value_type = std::remove_const_t<Item>;
    using size_type = std::size_t;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Item>;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;

        iterator() = default;
        iterator(Item* at, const std::uint64_t* stamp, const std::uint64_t* end) : at_(at), stamp_(stamp), end_(end) { SkipEmpty(); }
        Item& operator*() const { return *at_; }
        Item* operator->() const { return at_; }
        iterator& operator++()
        {
            ++at_;
            ++stamp_;
            SkipEmpty();
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return stamp_ == other.stamp_; }

    private:
        void SkipEmpty()
        {
            while (stamp_ != end_ && *stamp_ == 0) {
                ++at_;
                ++stamp_;
            }
        }
        Item* at_ = nullptr;
        const std::uint64_t* stamp_ = nullptr;
        const std::uint64_t* end_ = nullptr;
    };
    using const_iterator = iterator;

    ElementListing(Item* elements, const std::uint64_t* stamps, std::size_t places, std::size_t count)
        : elements_(elements), stamps_(stamps), places_(places), count_(count)
    {
    }
    iterator begin() const { return iterator(elements_, stamps_, stamps_ + places_); }
    iterator end() const { return iterator(elements_ + places_, stamps_ + places_, stamps_ + places_); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Item& front() const { return *begin(); }
    Item& back() const
    {
        std::size_t place = places_;
        while (stamps_[place - 1] == 0)
            --place;
        return elements_[place - 1];
    }
    // Walks past empty places when there are any.
    Item& operator[](std::size_t index) const
    {
        if (count_ == places_)
            return elements_[index];
        return *std::next(begin(), static_cast<std::ptrdiff_t>(index));
    }

private:
    Item* elements_;
    const std::uint64_t* stamps_;
    std::size_t places_;
    std::size_t count_;
};

class ElementStore {
public:
    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    bool Contains(const API_Guid& guid) const { return index_.Contains(guid); }

    // Adds the element at the end. The parts its memo carries become elements of their own right
    // after it, in the same database (a part without an identifier gets a new one); its memo then
    // holds no parts.
    Element& Add(Element element);
    // Removes the elements with all that belongs to them: the elements they host (recursively)
    // and the section elements drawn of them. Groups, relations and solid links forget them.
    // Answers how many elements went.
    std::size_t Remove(const std::vector<API_Guid>& guids);
    bool Remove(const API_Guid& guid);
    // Moves the element to the end of the creation order (drawn after all others).
    void MoveToEnd(const API_Guid& guid);
    // Replaces an element's record; the host's index of who hosts whom follows its owner.
    void ReplaceRecord(Element& element, const API_Element& record);

    // The elements the owner hosts, in the order they were added.
    const std::vector<API_Guid>& HostedBy(const API_Guid& owner) const;
    // The element with its parts back in its memo, as the project file writes it.
    Element WithPartsInMemo(const Element& element) const;
    // The records of the element's parts, in the order they were added.
    std::vector<const API_Element*> PartRecordsOf(const API_Guid& owner) const;
    // The element as the project file (and an IFC file) lists it, its parts in its memo; none for
    // a part, which rides in its owner's memo.
    std::optional<nlohmann::ordered_json> FileFormOf(const Element& element) const;

    ElementListing<const Element> All() const { return {elements_.data(), stamps_.data(), elements_.size(), Size()}; }
    // Every element for changing in place (records may be, owners only through ReplaceRecord;
    // an element's type stays what it was made with, except that it may stop being a section
    // element); in an undo step it records the whole store once.
    ElementListing<Element> AllForChange();
    std::size_t Size() const { return elements_.size() - emptyPlaces_; }
    void Clear();

    ElementGroups groups;
    ElementRelations relations;
    SolidLinks solidLinks;

    // While an undo step runs, the store records what the step changes, so that taking the step
    // back costs what it changed, not what the project holds: the elements the step makes, each
    // element it reaches for changing (the non-const Find, whether or not it then changes it),
    // moves or removes as it was with its place, and the host index entries it touches. The
    // groups, relations and solid links are copied when recording begins. Reaching all elements
    // for changing (AllForChange, Clear) records the whole store once. EndRecording keeps the
    // changes and answers whether the step reached any element; RollBack takes them back. A
    // copy of the store carries no recording.
    void BeginRecording();
    bool EndRecording();
    void RollBack();

    // A store that takes another's content in a step (a whole project read in its place) records
    // the whole of its own first.
    ElementStore() = default;
    ElementStore(const ElementStore&) = default;
    ElementStore(ElementStore&& other) noexcept;
    ElementStore& operator=(const ElementStore& other);
    ElementStore& operator=(ElementStore&& other);

private:
    struct Recording {
        // Each element that was there before the step and that the step reached, as it was then.
        std::unordered_map<API_Guid, Element> before;
        // The elements the step made or moved to the end, still there: they follow all others.
        std::unordered_set<API_Guid> atEnd;
        // The elements there before the step that it removed or moved, each with the stamp of
        // its place then, in the order the step took them out.
        std::vector<std::pair<API_Guid, std::uint64_t>> takenOut;
        // The host index lists the step changed, as they were (none: there was no list).
        std::unordered_map<API_Guid, std::optional<std::vector<API_Guid>>> hostedBefore;
        // The whole store as it was, once the step reached all of it.
        std::optional<std::vector<Element>> wholeElements;
        std::vector<std::uint64_t> wholeStamps;
        std::size_t wholeEmptyPlaces = 0;
        std::unordered_map<API_Guid, std::vector<API_Guid>> wholeHosted;
        ElementGroups groups;
        ElementRelations relations;
        SolidLinks solidLinks;
    };
    // Holds the recording of a store: a copy starts without one, an assignment keeps its own.
    struct RecordingSlot {
        std::unique_ptr<Recording> recording;
        RecordingSlot() = default;
        RecordingSlot(const RecordingSlot&) {}
        RecordingSlot(RecordingSlot&&) noexcept {}
        RecordingSlot& operator=(const RecordingSlot&) { return *this; }
        RecordingSlot& operator=(RecordingSlot&&) noexcept { return *this; }
    };

    // The places of the elements, their stamps and how many places are empty.
    struct Places {
        std::vector<Element>& elements;
        std::vector<std::uint64_t>& stamps;
        std::size_t& empty;
    };

    // Drops the empty places and indexes the elements anew.
    void CloseUp();
    void CloseUpWhenSparse();
    void EmptyPlace(std::size_t position);
    void Reindex();
    void Host(const Element& element);
    void NoteSection(const Element& element);
    // The recording while it follows the step change by change; null outside a step and once it
    // holds the whole store.
    Recording* ChangeByChange() const;
    // What it keeps before a change: the element, its leaving its place, a host index list.
    void Keep(const Element& element);
    void TakeOut(const API_Guid& guid, std::size_t position);
    void KeepHosted(const API_Guid& owner);
    // Puts the elements, their index and the host index back as they were before the step.
    static void Restore(const Recording& recording, Places places, ElementIndex& index,
                        std::unordered_map<API_Guid, std::vector<API_Guid>>& hosted);

    std::vector<Element> elements_;
    // One per place of elements_, growing with the creation order; 0 for an empty place.
    std::vector<std::uint64_t> stamps_;
    std::size_t emptyPlaces_ = 0;
    std::uint64_t nextStamp_ = 1;
    ElementIndex index_;
    std::unordered_map<API_Guid, std::vector<API_Guid>> hosted_;
    // Every element made as a section element (some may have stopped being one since), so that a
    // removal looks at these for what shows the removed elements rather than at all; none while
    // sectionsKnown_ is false, after the store was reached for changing as a whole.
    std::unordered_set<API_Guid> sections_;
    bool sectionsKnown_ = true;
    RecordingSlot slot_;
};

}  // namespace HostModel
