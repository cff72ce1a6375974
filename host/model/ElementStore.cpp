#include "model/ElementStore.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>

namespace HostModel {

Element* ElementStore::Find(const API_Guid& guid)
{
    const auto found = index_.find(guid);
    return found == index_.end() ? nullptr : &elements_[found->second];
}

const Element* ElementStore::Find(const API_Guid& guid) const
{
    const auto found = index_.find(guid);
    return found == index_.end() ? nullptr : &elements_[found->second];
}

void ElementStore::Host(const Element& element)
{
    const API_Guid owner = OwnerOf(element.record);
    if (owner != APINULLGuid)
        hosted_[owner].push_back(element.record.header.guid);
}

Element& ElementStore::Add(Element element)
{
    std::vector<API_Element> parts = std::move(element.memo.subElements);
    element.memo.subElements.clear();
    const API_Guid owner = element.record.header.guid;
    const std::size_t position = elements_.size();
    index_[owner] = position;
    Host(element);
    elements_.push_back(std::move(element));
    for (API_Element& record : parts) {
        Element part;
        part.record = record;
        if (part.record.header.guid == APINULLGuid)
            part.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        part.record.subElement.owner = owner;
        part.database = elements_[position].database;
        index_[part.record.header.guid] = elements_.size();
        Host(part);
        elements_.push_back(std::move(part));
    }
    return elements_[position];
}

std::size_t ElementStore::Remove(const std::vector<API_Guid>& guids)
{
    std::unordered_set<API_Guid> removed;
    std::vector<API_Guid> pending;
    for (const API_Guid& guid : guids)
        if (Contains(guid) && removed.insert(guid).second)
            pending.push_back(guid);
    // What an element hosts goes with it, and what that hosts in turn.
    while (!pending.empty()) {
        const API_Guid guid = pending.back();
        pending.pop_back();
        if (const auto found = hosted_.find(guid); found != hosted_.end())
            for (const API_Guid& hosted : found->second)
                if (Contains(hosted) && removed.insert(hosted).second)
                    pending.push_back(hosted);
    }
    if (removed.empty())
        return 0;
    // Section elements show model elements; they go when what they show goes.
    for (const Element& element : elements_)
        if (element.record.header.typeID == API_SectElemID && removed.count(element.record.sectElem.parentGuid) != 0)
            removed.insert(element.record.header.guid);

    for (const API_Guid& guid : removed) {
        const Element& element = elements_[index_.at(guid)];
        const API_Guid owner = OwnerOf(element.record);
        if (owner != APINULLGuid && removed.count(owner) == 0)
            if (const auto found = hosted_.find(owner); found != hosted_.end()) {
                auto& list = found->second;
                list.erase(std::remove(list.begin(), list.end(), guid), list.end());
            }
        hosted_.erase(guid);
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [&removed](const Element& element) { return removed.count(element.record.header.guid) != 0; }),
                    elements_.end());
    Reindex();
    groups.Forget(removed);
    relations.Forget(removed);
    solidLinks.Forget(removed);
    return removed.size();
}

bool ElementStore::Remove(const API_Guid& guid)
{
    return Remove(std::vector<API_Guid>{guid}) != 0;
}

void ElementStore::MoveToEnd(const API_Guid& guid)
{
    const auto found = index_.find(guid);
    if (found == index_.end())
        return;
    const auto position = elements_.begin() + static_cast<std::ptrdiff_t>(found->second);
    std::rotate(position, position + 1, elements_.end());
    Reindex();
}

void ElementStore::ReplaceRecord(Element& element, const API_Element& record)
{
    const API_Guid before = OwnerOf(element.record);
    const API_Guid after = OwnerOf(record);
    const API_Guid guid = element.record.header.guid;
    element.record = record;
    if (before == after)
        return;
    if (const auto found = hosted_.find(before); found != hosted_.end()) {
        auto& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), guid), list.end());
    }
    if (after != APINULLGuid)
        hosted_[after].push_back(guid);
}

const std::vector<API_Guid>& ElementStore::HostedBy(const API_Guid& owner) const
{
    static const std::vector<API_Guid> none;
    const auto found = hosted_.find(owner);
    return found == hosted_.end() ? none : found->second;
}

std::vector<const API_Element*> ElementStore::PartRecordsOf(const API_Guid& owner) const
{
    std::vector<const API_Element*> parts;
    for (const API_Guid& guid : HostedBy(owner))
        if (const Element* hosted = Find(guid); hosted != nullptr && IsSubElementType(hosted->record.header.typeID))
            parts.push_back(&hosted->record);
    return parts;
}

Element ElementStore::WithPartsInMemo(const Element& element) const
{
    Element copy = element;
    for (const API_Element* part : PartRecordsOf(element.record.header.guid))
        copy.memo.subElements.push_back(*part);
    return copy;
}

std::optional<nlohmann::ordered_json> ElementStore::FileFormOf(const Element& element) const
{
    if (IsSubElementType(element.record.header.typeID))
        return std::nullopt;
    if (PartRecordsOf(element.record.header.guid).empty())
        return ElementToJson(element);
    return ElementToJson(WithPartsInMemo(element));
}

void ElementStore::Clear()
{
    elements_.clear();
    index_.clear();
    hosted_.clear();
    groups.Clear();
    relations.Clear();
    solidLinks.Clear();
}

void ElementStore::Reindex()
{
    index_.clear();
    index_.reserve(elements_.size());
    for (std::size_t i = 0; i < elements_.size(); ++i)
        index_[elements_[i].record.header.guid] = i;
}

}  // namespace HostModel
