#pragma once

// The element model of the open project: every element of every database, found by its
// identifier through a hash, listed in creation order; which elements each element hosts (the
// openings of a wall, the parts of a hierarchical element, the objects it owns); and the group
// tree, the relations and the solid operation links between elements. Removing an element
// takes what belongs to it along and clears every reference to it.

#include "model/ElementGroups.hpp"
#include "model/ElementRelations.hpp"
#include "model/Elements.hpp"
#include "model/SolidLinks.hpp"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HostModel {

class ElementStore {
public:
    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    bool Contains(const API_Guid& guid) const { return index_.count(guid) != 0; }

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
    // Records may be changed in place, owners only through ReplaceRecord.
    std::vector<Element>& All() { return elements_; }
    std::size_t Size() const { return elements_.size(); }
    void Clear();

    ElementGroups groups;
    ElementRelations relations;
    SolidLinks solidLinks;

private:
    void Reindex();
    void Host(const Element& element);
    std::vector<Element> elements_;
    std::unordered_map<API_Guid, std::size_t> index_;
    std::unordered_map<API_Guid, std::vector<API_Guid>> hosted_;
};

}  // namespace HostModel
