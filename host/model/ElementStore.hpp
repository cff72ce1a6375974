#pragma once

// The element model of the open project: every element of every database, found by its
// identifier through a flat hashed index, listed in creation order; which elements each element hosts (the
// openings of a wall, the parts of a hierarchical element, the objects it owns); and the group
// tree, the relations and the solid operation links between elements. Removing an element
// takes what belongs to it along and clears every reference to it.

#include "model/ElementGroups.hpp"
#include "model/ElementIndex.hpp"
#include "model/ElementRelations.hpp"
#include "model/Elements.hpp"
#include "model/SolidLinks.hpp"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HostModel {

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

    const std::vector<Element>& All() const { return elements_; }
    // Every element for changing in place (records may be, owners only through ReplaceRecord);
    // in an undo step it records the whole store once.
    std::vector<Element>& AllForChange();
    std::size_t Size() const { return elements_.size(); }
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
    ElementStore(ElementStore&&) noexcept = default;
    ElementStore& operator=(const ElementStore& other);
    ElementStore& operator=(ElementStore&& other);

private:
    struct Recording {
        // Each element that was there before the step and that the step reached, as it was then.
        std::unordered_map<API_Guid, Element> before;
        // The elements the step made or moved to the end, still there: they follow all others.
        std::unordered_set<API_Guid> atEnd;
        // The elements there before the step that it removed or moved, each with its place at
        // that moment, in the order the step took them out.
        std::vector<std::pair<API_Guid, std::size_t>> takenOut;
        // The host index lists the step changed, as they were (none: there was no list).
        std::unordered_map<API_Guid, std::optional<std::vector<API_Guid>>> hostedBefore;
        // The whole store as it was, once the step reached all of it.
        std::optional<std::vector<Element>> wholeElements;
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

    void Reindex();
    void Host(const Element& element);
    // The recording while it follows the step change by change; null outside a step and once it
    // holds the whole store.
    Recording* ChangeByChange() const;
    // What it keeps before a change: the element, its leaving its place, a host index list.
    void Keep(const Element& element);
    void TakeOut(const API_Guid& guid, std::size_t position);
    void KeepHosted(const API_Guid& owner);
    // Puts the elements, their index and the host index back as they were before the step.
    static void Restore(const Recording& recording, std::vector<Element>& elements, ElementIndex& index,
                        std::unordered_map<API_Guid, std::vector<API_Guid>>& hosted);

    std::vector<Element> elements_;
    ElementIndex index_;
    std::unordered_map<API_Guid, std::vector<API_Guid>> hosted_;
    RecordingSlot slot_;
};

}  // namespace HostModel
