#include "model/ElementStore.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>

namespace HostModel {

Element* ElementStore::Find(const API_Guid& guid)
{
    const std::size_t position = index_.Find(guid);
    if (position == ElementIndex::kNone)
        return nullptr;
    Element& element = elements_[position];
    Keep(element);
    return &element;
}

const Element* ElementStore::Find(const API_Guid& guid) const
{
    const std::size_t position = index_.Find(guid);
    return position == ElementIndex::kNone ? nullptr : &elements_[position];
}

void ElementStore::Host(const Element& element)
{
    const API_Guid owner = OwnerOf(element.record);
    if (owner != APINULLGuid) {
        KeepHosted(owner);
        hosted_[owner].push_back(element.record.header.guid);
    }
}

Element& ElementStore::Add(Element element)
{
    std::vector<API_Element> parts = std::move(element.memo.subElements);
    element.memo.subElements.clear();
    const API_Guid owner = element.record.header.guid;
    const std::size_t position = elements_.size();
    if (Recording* recording = ChangeByChange())
        recording->atEnd.insert(owner);
    index_.Set(owner, position);
    Host(element);
    elements_.push_back(std::move(element));
    for (API_Element& record : parts) {
        Element part;
        part.record = record;
        if (part.record.header.guid == APINULLGuid)
            part.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        part.record.subElement.owner = owner;
        part.database = elements_[position].database;
        if (Recording* recording = ChangeByChange())
            recording->atEnd.insert(part.record.header.guid);
        index_.Set(part.record.header.guid, elements_.size());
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

    if (ChangeByChange() != nullptr) {
        // Taken out last place first, each place is still the one the element had.
        std::vector<std::size_t> positions;
        for (const API_Guid& guid : removed)
            positions.push_back(index_.Find(guid));
        std::sort(positions.rbegin(), positions.rend());
        for (const std::size_t position : positions)
            TakeOut(elements_[position].record.header.guid, position);
    }
    for (const API_Guid& guid : removed) {
        const Element& element = elements_[index_.Find(guid)];
        const API_Guid owner = OwnerOf(element.record);
        if (owner != APINULLGuid && removed.count(owner) == 0)
            if (const auto found = hosted_.find(owner); found != hosted_.end()) {
                KeepHosted(owner);
                auto& list = found->second;
                list.erase(std::remove(list.begin(), list.end(), guid), list.end());
            }
        KeepHosted(guid);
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
    const std::size_t found = index_.Find(guid);
    if (found == ElementIndex::kNone)
        return;
    if (Recording* recording = ChangeByChange()) {
        TakeOut(guid, found);
        recording->atEnd.insert(guid);
    }
    const auto position = elements_.begin() + static_cast<std::ptrdiff_t>(found);
    std::rotate(position, position + 1, elements_.end());
    Reindex();
}

void ElementStore::ReplaceRecord(Element& element, const API_Element& record)
{
    const API_Guid before = OwnerOf(element.record);
    const API_Guid after = OwnerOf(record);
    const API_Guid guid = element.record.header.guid;
    Keep(element);
    element.record = record;
    if (before == after)
        return;
    if (const auto found = hosted_.find(before); found != hosted_.end()) {
        KeepHosted(before);
        auto& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), guid), list.end());
    }
    if (after != APINULLGuid) {
        KeepHosted(after);
        hosted_[after].push_back(guid);
    }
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

std::vector<Element>& ElementStore::AllForChange()
{
    if (Recording* recording = ChangeByChange()) {
        std::vector<Element> elements = elements_;
        ElementIndex index = index_;
        std::unordered_map<API_Guid, std::vector<API_Guid>> hosted = hosted_;
        Restore(*recording, elements, index, hosted);
        recording->before.clear();
        recording->atEnd.clear();
        recording->takenOut.clear();
        recording->hostedBefore.clear();
        recording->wholeElements = std::move(elements);
        recording->wholeHosted = std::move(hosted);
    }
    return elements_;
}

void ElementStore::Clear()
{
    AllForChange();
    elements_.clear();
    index_.Clear();
    hosted_.clear();
    groups.Clear();
    relations.Clear();
    solidLinks.Clear();
}

void ElementStore::BeginRecording()
{
    slot_.recording = std::make_unique<Recording>();
    slot_.recording->groups = groups;
    slot_.recording->relations = relations;
    slot_.recording->solidLinks = solidLinks;
}

bool ElementStore::EndRecording()
{
    const Recording* recording = slot_.recording.get();
    const bool reached = recording != nullptr && (!recording->before.empty() || !recording->atEnd.empty() ||
                                                  !recording->takenOut.empty() || recording->wholeElements.has_value());
    slot_.recording.reset();
    return reached;
}

void ElementStore::RollBack()
{
    if (!slot_.recording)
        return;
    Recording& recording = *slot_.recording;
    if (recording.wholeElements) {
        elements_ = std::move(*recording.wholeElements);
        hosted_ = std::move(recording.wholeHosted);
        Reindex();
    } else {
        Restore(recording, elements_, index_, hosted_);
    }
    groups = std::move(recording.groups);
    relations = std::move(recording.relations);
    solidLinks = std::move(recording.solidLinks);
    slot_.recording.reset();
}

ElementStore& ElementStore::operator=(const ElementStore& other)
{
    if (this != &other)
        *this = ElementStore(other);
    return *this;
}

ElementStore& ElementStore::operator=(ElementStore&& other)
{
    if (this == &other)
        return *this;
    AllForChange();
    elements_ = std::move(other.elements_);
    index_ = std::move(other.index_);
    hosted_ = std::move(other.hosted_);
    groups = std::move(other.groups);
    relations = std::move(other.relations);
    solidLinks = std::move(other.solidLinks);
    return *this;
}

ElementStore::Recording* ElementStore::ChangeByChange() const
{
    Recording* recording = slot_.recording.get();
    return recording != nullptr && !recording->wholeElements ? recording : nullptr;
}

void ElementStore::Keep(const Element& element)
{
    if (Recording* recording = ChangeByChange())
        if (recording->atEnd.count(element.record.header.guid) == 0)
            recording->before.try_emplace(element.record.header.guid, element);
}

void ElementStore::TakeOut(const API_Guid& guid, std::size_t position)
{
    Recording* recording = ChangeByChange();
    if (recording == nullptr)
        return;
    // An element the step made, or has already taken from its place, goes without a trace.
    if (recording->atEnd.erase(guid) != 0)
        return;
    Keep(elements_[position]);
    recording->takenOut.emplace_back(guid, position);
}

void ElementStore::KeepHosted(const API_Guid& owner)
{
    if (Recording* recording = ChangeByChange())
        if (recording->hostedBefore.count(owner) == 0) {
            const auto found = hosted_.find(owner);
            recording->hostedBefore.emplace(owner, found == hosted_.end() ? std::nullopt : std::optional(found->second));
        }
}

void ElementStore::Restore(const Recording& recording, std::vector<Element>& elements, ElementIndex& index,
                           std::unordered_map<API_Guid, std::vector<API_Guid>>& hosted)
{
    // What the step made or moved follows everything else.
    std::size_t atEnd = recording.atEnd.size();
    while (atEnd > 0 && !elements.empty() && recording.atEnd.count(elements.back().record.header.guid) != 0) {
        index.Erase(elements.back().record.header.guid);
        elements.pop_back();
        --atEnd;
    }
    bool reindex = atEnd > 0;
    if (reindex)
        std::erase_if(elements, [&](const Element& element) { return recording.atEnd.count(element.record.header.guid) != 0; });
    // Each element put back in reverse order finds the store as it was when it was taken out.
    for (auto out = recording.takenOut.rbegin(); out != recording.takenOut.rend(); ++out) {
        const auto place = elements.begin() + static_cast<std::ptrdiff_t>(std::min(out->second, elements.size()));
        elements.insert(place, recording.before.at(out->first));
        reindex = true;
    }
    if (reindex) {
        index.Clear();
        index.Reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            index.Set(elements[i].record.header.guid, i);
    }
    for (const auto& [guid, element] : recording.before)
        if (const std::size_t found = index.Find(guid); found != ElementIndex::kNone)
            elements[found] = element;
    for (const auto& [owner, list] : recording.hostedBefore) {
        if (list)
            hosted[owner] = *list;
        else
            hosted.erase(owner);
    }
}

void ElementStore::Reindex()
{
    index_.Clear();
    index_.Reserve(elements_.size());
    for (std::size_t i = 0; i < elements_.size(); ++i)
        index_.Set(elements_[i].record.header.guid, i);
}

}  // namespace HostModel
